/*
 * Wraps calls to the resource, student and partition services so that the caller gets a plain
 * bool, number or outcome code. Functions here build a lambda around one service method and pass
 * it to AppelLocal or to a helper built on it, which looks the service up among the base's proxies
 * and runs the lambda. Two ways of judging success coexist: AppelLocal reports only that the call
 * ran to its end, while AppelLocalResultat also examines the IResultat that comes back. Creations
 * add a last step, moving the cursor of the table concerned to the number the service filled in.
 * The publication callback is the one piece of state shared between calls.
 */
#include "placement/model/AppelsLocauxServices.h"

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Eleve.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// Default answer of the callback below: no tracking required, which leaves the decision to the
// base's own configuration.
bool SansObligationSuiviPublication() {
    return false;
}
// Called without a null test, so it must hold a function at all times. It starts on the default
// above, and DefinirObligationSuiviPublication puts that default back when it is handed null.
bool (*gObligationSuiviPublication)() = SansObligationSuiviPublication;

// Calls AAppel on the service; false when it is absent, refuses, or does not find the row
// it is given (the callers hand over the numbers they hold and read false as not done).
template <class I, class F>
bool AppelLocal(const TContexteAppel& AContexte, TBaseXiOV& ABase, F&& AAppel) {
    // This policy makes a refusal and a row that is not found both end in the fallback value given
    // to AppelerServiceLocal.
    constexpr auto repli = TypeRepliAppelLocal::SurRefusOuArticleAbsent;
    // The false argument is the fallback answer. The lambda returns true as soon as AAppel comes
    // back, so true means that the call ended without raising; whatever the service method itself
    // returned is dropped here. An operation that reports its errors through a result has to go
    // through AppelLocalResultat.
    return AppelerServiceLocal<I, repli>(ABase.ProxiesServices(), AContexte, false, [&](I& s) {
        AAppel(s);
        return true;
    });
}

// Nil counts as success. A call that did not take place also leaves the result nil, so callers
// must test first that the call was made and only then ask this function.
bool ResultatSansErreur(const Ref<IResultat>& AResultat) {
    return !AResultat || !AResultat->EstErreur();
}

// The same for an operation answering a result: true when it is nil or not an error.
template <class I, class F>
bool AppelLocalResultat(const TContexteAppel& AContexte, TBaseXiOV& ABase, F&& AAppel,
                        QString* AMessage = nullptr) {
    // Declared outside the lambda because it is examined after the call, and AppelLocal itself
    // carries only a bool.
    Ref<IResultat> resultat;
    // Emptied before the call, so that an absent service or a refusal leaves an empty message and
    // not the text of an earlier operation.
    if (AMessage) AMessage->clear();
    const bool appele = AppelLocal<I>(AContexte, ABase, [&](I& s) {
        resultat = AAppel(s);
        // Copied for a result in error or not: a caller may find a message along with true and
        // should decide on the bool.
        if (AMessage && resultat) *AMessage = resultat->GetMessage();
    });
    // Both tests are needed. After a refusal resultat is still nil, which ResultatSansErreur alone
    // would take for success.
    return appele && ResultatSansErreur(resultat);
}

// Puts the current row of table X on ANumero, so that code reading the table through its cursor
// sees the row just created. It answers false, without moving anything, for number 0, a table the
// base does not give, or a table without a current-row manager.
template <class X>
bool AccederNouvelArticle(TBaseXiOV& ABase, uint32_t ANumero) {
    X* table = ABase.Objet<X>();
    TGestionCourant_* courant = table ? table->GestionCourant() : nullptr;
    return ANumero != 0 && courant && courant->Acceder(ANumero);
}

// Shared path of the six resource creations. AAppel receives the service and a number to fill in;
// that number then serves both to place the cursor and as the answer.
template <class I, class F>
uint32_t CreerRessourceLocal(const TContexteAppel& AContexte, TBaseXiOV& ABase, F&& AAppel) {
    TNumero<TXiRessource> numero;
    // Leaving here on failure keeps the cursor on its former row and discards whatever the service
    // may have put in numero before raising.
    if (!AppelLocal<I>(AContexte, ABase, [&](I& s) { AAppel(s, numero); })) return 0;
    // The outcome is ignored on purpose of the contract: the resource exists by now, so its number
    // is returned even if the cursor could not follow. The label, link and student creations
    // further down do the opposite and answer false in that case.
    AccederNouvelArticle<TXiRessource>(ABase, numero);
    return numero;
}

}  // namespace

// The class has its own service, but its row is looked for in TXiRessource, the table shared by
// the resource kinds created here. That is why one helper can serve them all, with only the
// interface changing.
uint32_t CreerClasseParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t AEffectif) {
    return CreerRessourceLocal<IServiceClasse>(
        AContexte, ABase,
        [&](IServiceClasse& s, TNumero<TXiRessource>& n) { s.Creer(ACode, ANom, AEffectif, n); });
}

uint32_t CreerGroupeParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t AEffectif) {
    return CreerRessourceLocal<IServiceGroupe>(
        AContexte, ABase,
        [&](IServiceGroupe& s, TNumero<TXiRessource>& n) { s.Creer(ACode, ANom, AEffectif, n); });
}

// ANumeroPartition and AEffectif are both uint32_t and sit side by side: swapping them would
// compile without a word and send a headcount as a partition number.
uint32_t CreerOptionParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t ANumeroPartition, uint32_t AEffectif) {
    return CreerRessourceLocal<IServiceOption>(AContexte, ABase,
                                               [&](IServiceOption& s, TNumero<TXiRessource>& n) {
                                                   s.Creer(ACode, ANom, ANumeroPartition, AEffectif, n);
                                               });
}

// AApportAnnuel is signed, unlike the headcounts of the other creations, and is handed over
// without any range test here.
uint32_t CreerProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                                   const QString& ANom, const QString& APrenom, int32_t AApportAnnuel) {
    return CreerRessourceLocal<IServiceProfesseur>(AContexte, ABase,
                                                   [&](IServiceProfesseur& s, TNumero<TXiRessource>& n) {
                                                       s.Creer(ACode, ANom, APrenom, AApportAnnuel, n);
                                                   });
}

uint32_t CreerSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                              const QString& ANom, uint32_t AEffectif) {
    return CreerRessourceLocal<IServiceSalle>(
        AContexte, ABase,
        [&](IServiceSalle& s, TNumero<TXiRessource>& n) { s.Creer(ACode, ANom, AEffectif, n); });
}

// Takes the partition like an option, plus ACreerRelationsTDs, placed between two integers. Since
// bool and integers convert into each other implicitly, an argument out of place would not be
// caught by the compiler.
uint32_t CreerTDParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                           const QString& ANom, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                           uint32_t AEffectif) {
    return CreerRessourceLocal<IServiceTD>(AContexte, ABase, [&](IServiceTD& s, TNumero<TXiRessource>& n) {
        s.Creer(ACode, ANom, ANumeroPartition, ACreerRelationsTDs, AEffectif, n);
    });
}

// ARessourceModifiee is a non-const reference passed straight to the service, so the caller should
// not count on its record being unchanged after the call, even when the answer is false.
bool ModifierRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                 TypeRessource& ARessourceModifiee) {
    return AppelLocal<IServiceRessource>(
        AContexte, ABase, [&](IServiceRessource& s) { s.Modifier(ARessource, ARessourceModifiee); });
}

bool ModifierNomRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    const QString& ANom) {
    return AppelLocal<IServiceRessource>(AContexte, ABase,
                                         [&](IServiceRessource& s) { s.ModifierNom(ARessource, ANom); });
}

// The headcount is signed here although the creations take it unsigned. A value such as -1 reaches
// the service as it is, and accepting or refusing it is left to the service.
bool ModifierEffectifSaisiParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                     int32_t AEffectif) {
    return AppelLocal<IServiceRessource>(
        AContexte, ABase, [&](IServiceRessource& s) { s.ModifierEffectifSaisi(ARessource, AEffectif); });
}

bool ModifierIdentifiantRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                            uint32_t ARessource, const QString& AIdentifiant) {
    return AppelLocal<IServiceRessource>(
        AContexte, ABase, [&](IServiceRessource& s) { s.ModifierIdentifiant(ARessource, AIdentifiant); });
}

// Goes through AppelLocalResultat because the service can come back normally and still report an
// error. With false, a filled AMessage comes from the service's result, while an empty one may
// mean that the call failed before giving any result.
bool ModifierReceptionSMSProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                              uint32_t AProfesseur, bool AReception, QString& AMessage) {
    return AppelLocalResultat<IServiceProfesseur>(
        AContexte, ABase,
        [&](IServiceProfesseur& s) { return s.ModifierReceptionSMS(AProfesseur, AReception); }, &AMessage);
}

bool ModifierReceptionEMAILProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                uint32_t AProfesseur, bool AReception, QString& AMessage) {
    return AppelLocalResultat<IServiceProfesseur>(
        AContexte, ABase,
        [&](IServiceProfesseur& s) { return s.ModifierReceptionEMAIL(AProfesseur, AReception); }, &AMessage);
}

// Success here means only that the service did not raise; no message is available, unlike for the
// two reception settings above.
bool ModifierEmailProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                       uint32_t AProfesseur, const QString& AEmail) {
    return AppelLocal<IServiceProfesseur>(
        AContexte, ABase, [&](IServiceProfesseur& s) { s.ModifierEmail(AProfesseur, AEmail); });
}

bool ModifierMotDePasseProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                            uint32_t AProfesseur, const QString& AMotDePasse) {
    return AppelLocal<IServiceProfesseur>(
        AContexte, ABase, [&](IServiceProfesseur& s) { s.ModifierMotDePasse(AProfesseur, AMotDePasse); });
}

bool ModifierTelephonePortableProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                   uint32_t AProfesseur, const QString& ATelephone) {
    return AppelLocal<IServiceProfesseur>(AContexte, ABase, [&](IServiceProfesseur& s) {
        s.ModifierTelephonePortable(AProfesseur, ATelephone);
    });
}

// The dialling prefix is changed apart from the number, by a separate call. A caller changing both
// makes two calls and must check both answers, since the first may succeed and the second be
// refused.
bool ModifierTelephonePortableIndicatifProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                            uint32_t AProfesseur, const QString& AIndicatif) {
    return AppelLocal<IServiceProfesseur>(AContexte, ABase, [&](IServiceProfesseur& s) {
        s.ModifierTelephonePortableIndicatif(AProfesseur, AIndicatif);
    });
}

bool ModifierIdentifiantCASParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                      const QString& AIdentifiantCAS) {
    return AppelLocal<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
        s.ModifierIdentifiantCAS(ARessource, AIdentifiantCAS);
    });
}

// True needs two things in turn: the service ended normally, then the label table's cursor reached
// the new row. The && keeps the cursor still when the call fails. False is therefore no proof that
// nothing was written, as the label may exist without the cursor having reached it.
bool AjouterLibelleClasseParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    const QString& ALibelle) {
    TNumero<TXiLibelleClasse> numero;
    return AppelLocal<IServiceRessource>(
               AContexte, ABase,
               [&](IServiceRessource& s) { s.AjouterLibelleClasse(ARessource, ALibelle, false, numero); }) &&
           AccederNouvelArticle<TXiLibelleClasse>(ABase, numero);
}

// Same sequence as for a class label, but through the room service and with the cursor of
// TXiLibelleSalle.
bool AjouterLibelleSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ASalle,
                                   const QString& ALibelle) {
    TNumero<TXiLibelleSalle> numero;
    return AppelLocal<IServiceSalle>(
               AContexte, ABase,
               [&](IServiceSalle& s) { s.AjouterLibelleSalle(ASalle, ALibelle, false, numero); }) &&
           AccederNouvelArticle<TXiLibelleSalle>(ABase, numero);
}

// The number filled in is that of the link's row, not of either part, and the cursor moved is that
// of the links table. The cursor of the resources table is not touched by this function.
bool AjouterLienParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t APartie1,
                           uint32_t APartie2) {
    TNumero<TXiLiensPartie> numero;
    return AppelLocal<IServiceRessource>(
               AContexte, ABase, [&](IServiceRessource& s) { s.AjouterLien(APartie1, APartie2, numero); }) &&
           AccederNouvelArticle<TXiLiensPartie>(ABase, numero);
}

bool SupprimerLienParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t APartie1,
                             uint32_t APartie2, bool AMemeObligatoire) {
    return AppelLocal<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
        s.SupprimerLien(APartie1, APartie2, AMemeObligatoire);
    });
}

namespace {

using TOperationDisponibilite = Ref<IResultat> (IServiceRessource::*)(TNumero<TXiRessource>,
                                                                      TypeGenreDisponibilite, TypeDomaine,
                                                                      int32_t, int32_t, int32_t, int32_t,
                                                                      TypeResultatModificationDisponibilite&);

// Common body of adding and removing an availability. The two service methods have the same
// signature, so the caller passes the one it wants as a member pointer and the arguments are
// forwarded in a single place.
TypeResultatModificationDisponibilite DisponibiliteParService(
    const TContexteAppel& AContexte, TBaseXiOV& ABase, TOperationDisponibilite AOperation,
    uint32_t ARessource, TypeGenreDisponibilite AGenre, TypeDomaine ADomaine, int32_t APremierJour,
    int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin) {
    // Starts on the error value, so that a method which comes back without setting its outcome is
    // not taken for a success. The IResultat it returns is dropped; the outcome parameter alone is
    // kept.
    auto resultat = TypeResultatModificationDisponibilite::RMI_Erreur;
    if (!AppelLocal<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
            (s.*AOperation)(ARessource, AGenre, ADomaine, APremierJour, ADernierJour, APlaceJourDebut,
                            APlaceJourFin, resultat);
        }))
        return TypeResultatModificationDisponibilite::RMI_Erreur;
    // Reached only when the call ended normally. Had the service set an outcome and then raised,
    // the branch above would have answered RMI_Erreur instead of that outcome.
    return resultat;
}

}  // namespace

TypeResultatModificationDisponibilite AjouterUneDisponibiliteParService(
    const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource, TypeGenreDisponibilite AGenre,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin) {
    return DisponibiliteParService(AContexte, ABase, &IServiceRessource::AjouterUneDisponibilite, ARessource,
                                   AGenre, ADomaine, APremierJour, ADernierJour, APlaceJourDebut,
                                   APlaceJourFin);
}

TypeResultatModificationDisponibilite EnleverUneDisponibiliteParService(
    const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource, TypeGenreDisponibilite AGenre,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin) {
    return DisponibiliteParService(AContexte, ABase, &IServiceRessource::EnleverUneDisponibilite, ARessource,
                                   AGenre, ADomaine, APremierJour, ADernierJour, APlaceJourDebut,
                                   APlaceJourFin);
}

bool SupprimerDisponibilitesParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                       uint32_t ARessource) {
    return AppelLocal<IServiceRessource>(
        AContexte, ABase, [&](IServiceRessource& s) { s.SupprimerDisponibilites(ARessource); });
}

bool ModifierSiteSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ASalle,
                                 uint32_t ASite) {
    return AppelLocal<IServiceSalle>(AContexte, ABase,
                                     [&](IServiceSalle& s) { s.ModifierSite(ASalle, ASite); });
}

// The order is the component first, the group second. Both are plain uint32_t, so the compiler
// does not notice an inversion; SoustraireComposanteParService keeps the same order.
bool AjouterComposanteParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                 uint32_t AGroupe) {
    return AppelLocal<IServiceGroupe>(AContexte, ABase,
                                      [&](IServiceGroupe& s) { s.AjouterComposante(ARessource, AGroupe); });
}

bool SoustraireComposanteParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    uint32_t AGroupe) {
    return AppelLocal<IServiceGroupe>(
        AContexte, ABase, [&](IServiceGroupe& s) { s.SoustraireComposante(ARessource, AGroupe); });
}

// The links are handled as a batch with the option OOT_ContinuerSiErreur, so false must not be
// read as no link removed: some may be gone when the result is in error.
bool SupprimerTousLesLiensParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                     bool AMemeObligatoire) {
    return AppelLocalResultat<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
        return s.SupprimerTousLesLiens(ARessource, AMemeObligatoire,
                                       TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

void DefinirObligationSuiviPublication(bool (*AObligation)()) {
    // Passing null brings back the default, which keeps the pointer callable for
    // MettreAJourDomaineModifieParService.
    gObligationSuiviPublication = AObligation ? AObligation : SansObligationSuiviPublication;
}

bool MettreAJourDomaineModifieParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                         uint32_t ARessource, bool AAjout, TypeDomaine ADomaine) {
    // Only additions are filtered. A removal goes straight to the service, so weeks recorded
    // earlier can still be cleared after the tracking has been switched off.
    if (AAjout) {
        TParametresConfiguration* config = ABase.Objet<TParametresConfiguration>();
        // Either source is enough, and the application's callback is asked first. A base without
        // configuration object counts as not asking for tracking. The false returned here means
        // that no call was made, and the caller cannot tell it from a refusal by the service.
        if (!gObligationSuiviPublication() && !(config && config->SuiviModificationPageHTML())) return false;
    }
    return AppelLocal<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
        s.MettreAJourDomaineModifie(ARessource, AAjout, ADomaine);
    });
}

bool SupprimerRessourcesParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                   const TCardinalDynArray& ARessources, TCardinalDynArray& AEchecs) {
    // Nothing to delete is a success, even when the service is absent.
    if (ARessources.isEmpty()) return true;
    Ref<IResultat> resultat;
    // AppelLocalResultat is not used because the result itself is needed afterwards, to draw from
    // it the list of failures.
    if (!AppelLocal<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
            resultat = s.SupprimerTableau(ARessources, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        }))
        return false;
    // A nil result passes as success here too, and AEchecs is then left as it was.
    if (ResultatSansErreur(resultat)) return true;
    // Only a result that supports the array interface can name its failures. With another kind of
    // error the answer is still false but nothing is added, so an unchanged AEchecs does not mean
    // that all were deleted. Numbers are appended to those already there: with 7 in the array and
    // 12 in error, the caller finds 7 and 12.
    if (Ref<IResultatOperationTableau> tableau = Supports<IResultatOperationTableau>(resultat))
        AEchecs.append(tableau->ArticlesEnErreur());
    return false;
}

bool CreerEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ANom,
                          const QString& APrenom, TDateTime ADate, bool ASexe) {
    TNumero<TXiEleve> numero;
    return AppelLocal<IServiceEleve>(
               AContexte, ABase, [&](IServiceEleve& s) { s.Creer(ANom, APrenom, ADate, ASexe, numero); }) &&
           AccederNouvelArticle<TXiEleve>(ABase, numero);
}

// The row created is the relation between student and resource, so the cursor moved is that of
// TXiRelationRessourceEleve; the student table's cursor is not used.
bool InsererDansLaRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                      uint32_t ARessource, TDateTime ADateEntree) {
    TNumero<TXiRelationRessourceEleve> numero;
    return AppelLocal<IServiceEleve>(AContexte, ABase,
                                     [&](IServiceEleve& s) {
                                         s.InsererDansLaRessource(AEleve, ARessource, ADateEntree, numero);
                                     }) &&
           AccederNouvelArticle<TXiRelationRessourceEleve>(ABase, numero);
}

// Judged on the result, not on the mere end of the call: an error reported without an exception
// also gives false.
bool RetirerDeLaRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                    uint32_t ARessource, bool ARetirerLiensAutomatiques) {
    return AppelLocalResultat<IServiceEleve>(AContexte, ABase, [&](IServiceEleve& s) {
        return s.RetirerDeLaRessource(AEleve, ARessource, ARetirerLiensAutomatiques,
                                      TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

// Body shared by the simple student setters. Champ is pasted into both names: Date gives
// ModifierDateEleveParService, which calls ModifierDate on the service. A field added to one of
// the lists therefore needs a service method named exactly Modifier followed by that field.
#define ORV_APPEL_ELEVE(Champ, TypeValeur)                                                               \
    bool Modifier##Champ##EleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,             \
                                          uint32_t AEleve, TypeValeur AValeur) {                         \
        return AppelLocal<IServiceEleve>(AContexte, ABase,                                               \
                                         [&](IServiceEleve& s) { s.Modifier##Champ(AEleve, AValeur); }); \
    }
// The three variants fix the value type so that each can be applied to a list taking a single
// argument. The header expands the same lists into declarations, with the same types, and the two
// sides must stay in step or the link fails.
#define ORV_APPEL_ELEVE_TEXTE(Champ) ORV_APPEL_ELEVE(Champ, const QString&)
#define ORV_APPEL_ELEVE_NUMERO(Champ) ORV_APPEL_ELEVE(Champ, uint32_t)
#define ORV_APPEL_ELEVE_BOOLEEN(Champ) ORV_APPEL_ELEVE(Champ, bool)
// Each list expands to one function per field. Date belongs to no list and is instantiated by hand
// below, matching its separate declaration in the header.
ORV_CHAMPS_ELEVE_TEXTE(ORV_APPEL_ELEVE_TEXTE)
ORV_CHAMPS_ELEVE_NUMERO(ORV_APPEL_ELEVE_NUMERO)
ORV_CHAMPS_ELEVE_BOOLEEN(ORV_APPEL_ELEVE_BOOLEEN)
ORV_APPEL_ELEVE(Date, TDateTime)
#undef ORV_APPEL_ELEVE_TEXTE
#undef ORV_APPEL_ELEVE_NUMERO
#undef ORV_APPEL_ELEVE_BOOLEEN
#undef ORV_APPEL_ELEVE

bool ModifierNumeroNationalEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                           const QString& ANumeroNational) {
    // Kept out of the field macros because this setter answers a result that has to be examined;
    // the macro body would drop it and answer true on a rejected number.
    return AppelLocalResultat<IServiceEleve>(AContexte, ABase, [&](IServiceEleve& s) {
        return s.ModifierNumeroNational(AEleve, ANumeroNational);
    });
}

bool ModifierReceptionSMSEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                         bool AReception, QString& AMessage) {
    return AppelLocalResultat<IServiceEleve>(
        AContexte, ABase, [&](IServiceEleve& s) { return s.ModifierReceptionSMS(AEleve, AReception); },
        &AMessage);
}

// AClasse is the class the partition is created for; the number that comes back is the
// partition's, and it is in TXiPartition that the cursor moves.
bool CreerPartitionParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ANom,
                              uint32_t AClasse) {
    TNumero<TXiPartition> numero;
    return AppelLocal<IServicePartition>(AContexte, ABase,
                                         [&](IServicePartition& s) { s.Creer(ANom, AClasse, numero); }) &&
           AccederNouvelArticle<TXiPartition>(ABase, numero);
}

bool EnleverProtectionsParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                  const TCardinalDynArray& ARessources, const TCardinalDynArray& AGroupes,
                                  const TCardinalDynArray& AUtilisateurs) {
    // The three arrays travel in a single call and give a single result, so false does not say
    // which element failed.
    return AppelLocalResultat<IServiceRessource>(AContexte, ABase, [&](IServiceRessource& s) {
        return s.EnleverProtectionsAuTableau(ARessources, AGroupes, AUtilisateurs,
                                             TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

void CopierEnsembleDansTableauNumeros(const TypeEnsembleCardinal& AEnsemble, TCardinalDynArray& ATableau) {
    // Without this, an array reused by the caller would keep the numbers of its previous filling.
    ATableau.clear();
    for (uint32_t n : AEnsemble) ATableau.append(n);
}

}  // namespace orv
