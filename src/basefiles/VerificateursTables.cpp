/*
 * Attaches to each table of a planning base a verifier that repairs broken references and applies
 * the table's record rules. A macro generates a pair of classes per table: the _Base one turns a
 * list of field and repair pairs into correctors, and the derived one then adds the rules from
 * VerificateursRegles.h. The base verifiers look each table up by its class name and register what
 * its Fabriquer makes, the shared tables first, then the planning's own, then extra rules on two
 * of the shared ones. VerifierChargement runs the whole set after a read, as the process-wide
 * settings ask, and hangs the report under the read's result.
 */
#include "basefiles/VerificateursTables.h"

#include <cstring>

#include "basefiles/VerificateursRegles.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// Both flags start false, so VerifierChargement returns at once until something sets one. There is
// no lock around it: keep writes on the main thread and ahead of the loads that read it.
TypeOptionsVerificationChargement OptionsVerificationChargement;

// --- record verifiers ---

void TVerificationArticleOV::Init(TBaseXi* baseXi, TXiClientServeur_* xi) {
    TVerificationArticle::Init(baseXi, xi);
    // Cached once here for the derived rules. The cast gives null when the base is not a planning
    // base, so a rule that goes through GetBaseXiOV has to allow for null.
    FBaseXiOV = dynamic_cast<TBaseXiOV*>(baseXi);
}

// Guard for the head of a Corriger that wants its record tested again. On true the caller must
// return at once, since the error is already set and the tests are already stopped; on false
// nothing has been touched and the correction may go ahead.
bool TVerificationArticleOV::CorrectionDejaTentee(TOptionsVerificationArticle* options,
                                                  Ref<IErreur>& erreur) {
    // The count includes the correction under way: at 1 this is the first try and the caller goes
    // on, at 2 the first try did not cure the record and it is given up. Without options there is
    // no count, so the guard never stops anything.
    if (!options || options->FNombreCorrections <= 1) return false;
    erreur = NouvelleErreur(LoadResString(VerificateursTables_RS_CorrectionSansEffet));
    options->FContinuer = false;
    return true;
}

void TVerificationArticleOVCorrectionSuppression::Corriger(uint32_t numeroArticle,
                                                           TOptionsVerificationArticle* options,
                                                           Ref<IErreur>& erreur) {
    // The outcome of the deletion, refusal included, reaches the caller only through erreur;
    // nothing here looks at it.
    SuppressionArticle(numeroArticle, erreur);
    // Cleared whatever the deletion reported, so the remaining rules do not go on to test a number
    // that may no longer hold a record.
    if (options) options->FContinuer = false;
}

// Two ways out. A successful correction leaves FContinuer alone, so the same record is tested
// again with its new content; every other case falls through to deletion and stops the tests.
// Since a second call for the same record deletes it, a rule derived from this class must cure its
// fault in one pass.
void TVerificationArticleOVCorrectionModificationAvecNumero::Corriger(uint32_t numeroArticle,
                                                                      TOptionsVerificationArticle* options,
                                                                      Ref<IErreur>& erreur) {
    // Drops any error left by an earlier step, so that what the caller finds in erreur comes from
    // this correction alone.
    erreur = nullptr;
    // The correction works on a private copy: a CorrigerArticleNumero that returns false after
    // changing some fields leaves the stored record as it was. The buffer belongs to this method
    // and is released on both the normal and the exception path.
    void* copie = FXiObj->AllouerTampon(false);
    bool corrigee = false;
    try {
        // The order of the three tests matters. The copy must be filled before it is corrected,
        // and the count is checked before CorrigerArticleNumero so that a second pass does not run
        // it. With a count of 1 a readable record is corrected; with a count of 2 the test stops
        // at the middle term, corrigee stays false and the record is deleted below. Null options
        // lift the limit.
        corrigee = FXiObj->EssayerLireArticle(numeroArticle, copie) &&
                   (!options || options->FNombreCorrections <= 1) &&
                   CorrigerArticleNumero(copie, numeroArticle);
        // Written back only when the copy was really corrected; the write's own report goes into
        // erreur.
        if (corrigee) ModificationArticle(numeroArticle, copie, erreur);
    } catch (...) {
        // Reading, correcting or writing may throw. The buffer is released here and the exception
        // passed on unchanged, so no deletion follows an exception.
        FXiObj->LibererTampon(copie, true);
        throw;
    }
    FXiObj->LibererTampon(copie, true);
    if (corrigee) return;  // tested again
    // Reached when the record could not be read, when the rule declined to correct it, or when an
    // earlier correction did not cure it. The copy is already released by then, so a throwing
    // deletion leaks nothing.
    SuppressionArticle(numeroArticle, erreur);
    if (options) options->FContinuer = false;
}

// --- reference correctors ---

namespace {

// Writes into the field a value known only when the correction runs (the default
// typology or weighting of the base as it is then, not as it was when the verifier was
// attached before the read).
class TCorrecteurValeurDifferee : public TCorrecteurArticle {
public:
    // Takes a function instead of a value. It is called once for each record corrected and its
    // result is not kept, so two records repaired in the same run can receive different defaults
    // if the base's default changes between them.
    TCorrecteurValeurDifferee(QString nomChamp, std::function<uint32_t()> valeur)
        : TCorrecteurArticle(std::move(nomChamp)), FValeur(std::move(valeur)) {}
    void Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) override {
        // FInfoChamp supplies the offset written to below, so without it there is nowhere to
        // write. A record already gone, for instance deleted by the corrector of another field, is
        // reported as an invalid number and not touched.
        if (!FXi || !FInfoChamp || !FXi->ArticleExiste(numeroArticle)) {
            erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationNumeroInvalide));
            return;
        }
        // Asked for before the buffer is allocated: should the function throw, there is no buffer
        // to release.
        const uint32_t valeur = FValeur();
        void* tampon = FXi->AllouerTampon(false);
        try {
            FXi->EssayerLireArticle(numeroArticle, tampon);
            // Replaces the four bytes of the field and leaves the others as they were read. With
            // an offset of 12 and a default of 7, bytes 12 to 15 become 7 and the whole record is
            // then written back. The field must therefore be a 32-bit number; memcpy spares any
            // assumption about its alignment.
            std::memcpy(static_cast<char*>(tampon) + FInfoChamp->FOffset, &valeur, sizeof valeur);
            FXi->ModifierArticle(numeroArticle, tampon);
            // Success is reported through erreur as well, so a non-null erreur after this call
            // does not mean failure; only the message tells the cases apart.
            erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationEffectuee));
        } catch (const Exception& e) {
            // The refusal is the check's report.
            erreur =
                NouvelleErreur(Format(LoadResString(Verification_RS_ModificationImpossible), {e.Message()}));
        }
        // Shared by the success and the refusal: the handler above swallows the exception after
        // turning it into a report, so both arrive here.
        FXi->LibererTampon(tampon, true);
    }

private:
    // Holds whatever the function captured, here a raw pointer to the base, so the base must
    // outlive the corrector.
    std::function<uint32_t()> FValeur;
};

}  // namespace

// Turns each pair into a corrector object and registers it in the order of the list. Deletion and
// zeroing are settled now; the two default repairs keep a function that questions the base when a
// record is corrected.
void TVerificateurTableOV::DeclarerCorrections(std::initializer_list<TypeCorrectionReference> corrections) {
    // Null for a base that is not a planning base. The lambdas below allow for it and then yield
    // 0, which makes a default repair behave like Zero.
    auto* base = dynamic_cast<TBaseXiOV*>(FBaseXi);
    for (const TypeCorrectionReference& c : corrections) {
        const QString champ = QString::fromUtf16(c.Champ);
        Ref<ICorrecteurArticle> correcteur;
        // There is no default branch, so a new TypeReparationReference needs its own case here;
        // otherwise correcteur would stay null and be handed on as it is.
        switch (c.Reparation) {
            case TypeReparationReference::Suppression:
                correcteur = Ref<ICorrecteurArticle>(Creer<TCorrecteurSuppression>(champ));
                break;
            case TypeReparationReference::Zero:
                correcteur = Ref<ICorrecteurArticle>(Creer<TCorrecteurModification>(champ, 0u));
                break;
            case TypeReparationReference::TypologieDefaut:
                correcteur = Ref<ICorrecteurArticle>(Creer<TCorrecteurValeurDifferee>(champ, [base] {
                    // The table is looked up inside the lambda, not captured, because verifiers
                    // can be attached before the base has been read. A base without this table
                    // gives 0.
                    auto* t = base ? base->Objet<TXiTypologieCours>() : nullptr;
                    return t ? t->TypologieParDefaut() : 0u;
                }));
                break;
            case TypeReparationReference::PonderationDefaut:
                correcteur = Ref<ICorrecteurArticle>(Creer<TCorrecteurValeurDifferee>(champ, [base] {
                    // Same late lookup as for the typology, on the weighting table, with the same
                    // fallback to 0.
                    auto* t = base ? base->Objet<TXiPonderation>() : nullptr;
                    return t ? t->PonderationParDefaut() : 0u;
                }));
                break;
        }
        DeclarerCorrecteurReference(correcteur);
    }
}

// --- the table verifiers ---

namespace {
// One-letter names to keep the list below readable. The choice is made per field: in Stage, a
// broken NumeroEtudiant is S, so the row goes, while a broken NumeroEntreprise is Z, so the row
// stays with 0 in that field. Take S where the row means nothing without its target, Z where 0 is
// an acceptable "none".
constexpr auto S = TypeReparationReference::Suppression;
constexpr auto Z = TypeReparationReference::Zero;
// TD and PD suit fields that should keep a real typology or weighting: the row survives and points
// to the default of its base instead of to 0.
constexpr auto TD = TypeReparationReference::TypologieDefaut;
constexpr auto PD = TypeReparationReference::PonderationDefaut;
}  // namespace

// Two classes per table: the one ending in _Base declares the reference correctors, the
// other adds the record verifiers.
#define ORV_VERIFICATEUR_TABLE(Nom, Regles, ...)                                                     \
    class TVerificateur##Nom##_Base : public TVerificateurTableOV {                                  \
        ORV_CLASSE(TVerificateur##Nom##_Base, TVerificateurTableOV)                                  \
    public:                                                                                          \
        using TVerificateurTableOV::TVerificateurTableOV;                                            \
        void AjouterVerificateurs() override { DeclarerCorrections({__VA_ARGS__}); }                 \
    };                                                                                               \
    class TVerificateur##Nom : public TVerificateur##Nom##_Base {                                    \
        ORV_CLASSE(TVerificateur##Nom, TVerificateur##Nom##_Base)                                    \
    public:                                                                                          \
        using TVerificateur##Nom##_Base::TVerificateur##Nom##_Base;                                  \
        void AjouterVerificateurs() override {                                                       \
            TVerificateur##Nom##_Base::AjouterVerificateurs();                                       \
            if (TypeFabriqueVerifications regles = Regles) regles(*this);                            \
        }                                                                                            \
        static std::unique_ptr<TVerificateurTable> Fabriquer(TBaseXi* base, TXiClientServeur_* xi) { \
            return TVerificateurTable::CreerVerificateur<TVerificateur##Nom>(base, xi, true);        \
        }                                                                                            \
    };

// clang-format off
ORV_VERIFICATEUR_TABLE(EnteteCP, nullptr)
ORV_VERIFICATEUR_TABLE(LettreEnvoyeeCP, nullptr, {u"NumeroFichierExterne", Z}, {u"NumeroLettreType", Z}, {u"NumeroEntete", Z})
ORV_VERIFICATEUR_TABLE(LettreTypeCP, nullptr, {u"IdentLettreTypeSuivante", Z}, {u"NumeroFichierExterne", Z}, {u"NumeroEntete", Z})
ORV_VERIFICATEUR_TABLE(RapportDImport, nullptr, {u"NumeroFichierExterne", Z})
ORV_VERIFICATEUR_TABLE(SMSEnvoyeCP, nullptr, {u"NumeroSMSType", Z})
ORV_VERIFICATEUR_TABLE(AbsenceEleve, nullptr, {u"NumeroEleve", S}, {u"NumeroMotifAbsence", Z}, {u"NumeroLettreTypeEleve", Z}, {u"NumeroLettreTypeResponsable", Z}, {u"NumeroSMSTypeEleve", Z}, {u"NumeroSMSTypeResponsable", Z})
ORV_VERIFICATEUR_TABLE(AnnulationCours, nullptr, {u"NumeroCours", Z}, {u"NumeroMatiere", S}, {u"NumeroTypologie", TD}, {u"NumeroSite", Z}, {u"NumeroPonderation", PD}, {u"NumeroMotifAnnulation", S}, {u"Modifiant", S})
ORV_VERIFICATEUR_TABLE(Appel, AjouterReglesAppel, {u"NumeroCours", S})
ORV_VERIFICATEUR_TABLE(ApportCursus, nullptr, {u"NumeroMatiereCursus", S}, {u"NumeroType", TD})
ORV_VERIFICATEUR_TABLE(Calendrier, nullptr, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(Civilite, AjouterReglesCivilite)
ORV_VERIFICATEUR_TABLE(CopieGroupeUtilisateur, AjouterReglesCopieGroupeUtilisateur)
ORV_VERIFICATEUR_TABLE(CopieUtilisateur, AjouterReglesCopieUtilisateur)
ORV_VERIFICATEUR_TABLE(Cours, AjouterReglesCours, {u"NumeroMatiere", S}, {u"NumeroPonderation", PD}, {u"NumeroPonderationT2", PD}, {u"NumeroTypologie", TD}, {u"NumeroRegroupement", Z}, {u"NumeroRessourceEchec", Z}, {u"Proprietaire", S}, {u"NumeroMemo", Z}, {u"Createur", S}, {u"DernierModifiant", S}, {u"NumeroSite", Z}, {u"NumeroCoursCopie", Z})
ORV_VERIFICATEUR_TABLE(CoutHoraire, nullptr)
ORV_VERIFICATEUR_TABLE(Cursus, nullptr, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(DatesDeStage, nullptr, {u"NumeroStage", S})
ORV_VERIFICATEUR_TABLE(DemandeReservation, AjouterReglesDemandeReservation, {u"NumeroDemandeur", S}, {u"NumeroSite", Z}, {u"NumeroCalendrier", S}, {u"TraiteePar", S}, {u"NumeroCours", Z}, {u"TransfererPar", Z}, {u"HistoriqueCours", Z})
ORV_VERIFICATEUR_TABLE(DemandeReservationHistoriqueCours, AjouterReglesDemandeReservationHistoriqueCours, {u"NumeroTypologie", TD}, {u"NumeroMatiere", S})
ORV_VERIFICATEUR_TABLE(DisponibiliteCours, nullptr, {u"NumeroCours", S})
ORV_VERIFICATEUR_TABLE(DisponibiliteRessource, nullptr, {u"NumeroRessource", S})
ORV_VERIFICATEUR_TABLE(DocumentDeStage, nullptr, {u"NumeroStage", S}, {u"NumeroFichierExterne", S})
ORV_VERIFICATEUR_TABLE(DocumentJoint, nullptr, {u"NumeroRessource", S}, {u"NumeroFichierExterne", S})
ORV_VERIFICATEUR_TABLE(Eleve, nullptr, {u"NumeroCivilite", Z}, {u"Adresse.Ville", Z}, {u"Adresse.NumeroPays", Z}, {u"Adresse.NumeroProvince", Z}, {u"InfoNaissance.NumeroLieu", Z}, {u"InfoNaissance.Nationalite", Z}, {u"InfoAnnee.NumeroModaliteAdmission", Z}, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(Entreprise, nullptr, {u"Adresse.Ville", Z}, {u"Adresse.NumeroPays", Z}, {u"Adresse.NumeroProvince", Z}, {u"NumeroActiviteEntreprise", Z}, {u"Responsable.NumeroCivilite", Z}, {u"Responsable.NumeroFonction", Z})
ORV_VERIFICATEUR_TABLE(Etablissement, nullptr, {u"NumeroGenreEtablissement", Z})
ORV_VERIFICATEUR_TABLE(Famille, nullptr, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(FormatImpression, AjouterReglesFormatImpression, {u"NumeroFichierExterne", S})
ORV_VERIFICATEUR_TABLE(GenreEtablissement, AjouterReglesGenreEtablissement)
ORV_VERIFICATEUR_TABLE(LibelleClasse, nullptr, {u"NumeroClasse", S})
ORV_VERIFICATEUR_TABLE(LibelleSalle, nullptr, {u"NumeroSalle", S})
ORV_VERIFICATEUR_TABLE(LiensPartie, AjouterReglesLiensPartie, {u"NumeroRessource1", S}, {u"NumeroRessource2", S})
ORV_VERIFICATEUR_TABLE(Lieu, nullptr, {u"NumeroPays", Z})
ORV_VERIFICATEUR_TABLE(MaitreDeStage, nullptr, {u"NumeroCivilite", Z}, {u"NumeroEntreprise", S}, {u"NumeroFonction", Z})
ORV_VERIFICATEUR_TABLE(Matiere, AjouterReglesMatiere, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(MatiereCursus, nullptr, {u"NumeroMatiere", S}, {u"NumeroElement", S}, {u"NumeroLibelle", S})
ORV_VERIFICATEUR_TABLE(MemoCours, AjouterReglesMemoCours)
ORV_VERIFICATEUR_TABLE(ModeleCours, nullptr, {u"ProprietaireModele", S}, {u"NumeroTypologie", TD}, {u"NumeroPonderation", PD}, {u"NumeroSite", Z})
ORV_VERIFICATEUR_TABLE(Module, nullptr, {u"Proprietaire", S})
ORV_VERIFICATEUR_TABLE(MotifAbsence, nullptr, {u"LettreTypeEleve", Z}, {u"LettreTypeResponsable", Z}, {u"SMSTypeEleve", Z}, {u"SMSTypeResponsable", Z})
ORV_VERIFICATEUR_TABLE(Partition, nullptr, {u"NumeroClasse", S})
ORV_VERIFICATEUR_TABLE(PersonnalisationCursus, nullptr, {u"NoRessourceCursus", S}, {u"NoApportCursus", S})
ORV_VERIFICATEUR_TABLE(Personnel, nullptr, {u"NoTableExterne", S}, {u"NumeroCivilite", Z})
ORV_VERIFICATEUR_TABLE(Photo, nullptr, {u"NumeroEleve", S}, {u"NumeroFichierExterne", S})
ORV_VERIFICATEUR_TABLE(Programme, nullptr, {u"NoRessource", S})
ORV_VERIFICATEUR_TABLE(ProgrammeContenu, nullptr, {u"NoProgramme", S})
ORV_VERIFICATEUR_TABLE(ProtectionCours, AjouterReglesProtectionCours, {u"NumeroCours", S}, {u"Administre.NumeroAdministre", S})
ORV_VERIFICATEUR_TABLE(ProtectionModeleCours, nullptr, {u"NumeroModeleCours", S}, {u"Administre.NumeroAdministre", S})
ORV_VERIFICATEUR_TABLE(ProtectionRessource, nullptr, {u"NumeroRessource", S}, {u"Administre.NumeroAdministre", S})
ORV_VERIFICATEUR_TABLE(QuotitesProfesseur, AjouterReglesQuotitesProfesseur, {u"NumeroProfesseur", S})
ORV_VERIFICATEUR_TABLE(RelationAnnulationCoursRessource, AjouterReglesRelationAnnulationCoursRessource, {u"NumeroAnnulationCours", S}, {u"NumeroRessource", S})
ORV_VERIFICATEUR_TABLE(RelationCours, nullptr, {u"NumeroRessource", S}, {u"NumeroCours", S})
ORV_VERIFICATEUR_TABLE(RelationCoursCursus, nullptr, {u"NumeroCours", S}, {u"NumeroCursus", S})
ORV_VERIFICATEUR_TABLE(RelationCoutProfesseur, nullptr, {u"NumeroProfesseur", S}, {u"NumeroPromotion", S}, {u"NumeroCout", S})
ORV_VERIFICATEUR_TABLE(RelationCursusModule, nullptr, {u"NumeroCursus", S}, {u"NumeroModule", S})
ORV_VERIFICATEUR_TABLE(RelationDemandeReservationDestinataire, nullptr, {u"NumeroDemandeReservation", S}, {u"Destinataire.NumeroAdministre", S})
ORV_VERIFICATEUR_TABLE(RelationDemandeReservationHistoriqueCoursRessource, nullptr, {u"NumeroDemandeReservationHistoriqueCours", S}, {u"NumeroRessource", S})
ORV_VERIFICATEUR_TABLE(RelationDemandeReservationRelationCours, nullptr, {u"NumeroDemandeReservation", S}, {u"NumeroRelationCours", S})
ORV_VERIFICATEUR_TABLE(RelationDemandeReservationSalleInitiale, nullptr, {u"NumeroDemandeReservation", S}, {u"NumeroRessource", S})
ORV_VERIFICATEUR_TABLE(RelationDemandeReservationSousFamille, nullptr, {u"NumeroDemandeReservation", S}, {u"NumeroSousFamille", S})
ORV_VERIFICATEUR_TABLE(RelationDocumentJoint, nullptr, {u"NumeroProgrammeContenu", S}, {u"NumeroDocumentJoint", S})
ORV_VERIFICATEUR_TABLE(RelationEleveResponsable, AjouterReglesRelationEleveResponsable, {u"NumeroEleve", S}, {u"NumeroResponsable", S}, {u"NumeroLienParente", Z})
ORV_VERIFICATEUR_TABLE(RelationFamille, AjouterReglesRelationFamille, {u"NumeroElement", S}, {u"NumeroFamille", S}, {u"NumeroSousFamille", S})
ORV_VERIFICATEUR_TABLE(RelationLogisticienSalle, nullptr, {u"NumeroLogisticien", S}, {u"NumeroSalle", S})
ORV_VERIFICATEUR_TABLE(RelationMatieres, nullptr, {u"NumeroMatiere1", S}, {u"NumeroMatiere2", S})
ORV_VERIFICATEUR_TABLE(RelationModeleCoursFamille, nullptr, {u"NumeroModeleCours", S}, {u"NumeroSousFamille", S})
ORV_VERIFICATEUR_TABLE(RelationParenteCours, nullptr, {u"NumeroCoursPere", S}, {u"NumeroCoursFils", S})
ORV_VERIFICATEUR_TABLE(RelationProfesseurDiplome, nullptr, {u"NumeroProfesseur", S}, {u"NumeroDiplome", S})
ORV_VERIFICATEUR_TABLE(RelationProgrammeRessource, nullptr, {u"NumeroProgramme", S}, {u"NumeroMatiere", S}, {u"NumeroRessource", S})
ORV_VERIFICATEUR_TABLE(RelationRessourceEleve, nullptr, {u"NumeroRessource", S}, {u"NumeroEleve", S})
ORV_VERIFICATEUR_TABLE(RelationRessourceMatiere, nullptr, {u"NumeroRessource", S}, {u"NumeroMatiere", S}, {u"NumeroMatierePerso", S})
ORV_VERIFICATEUR_TABLE(RelationRessourcePartition, nullptr, {u"NumeroRessource", S}, {u"NumeroPartition", S})
ORV_VERIFICATEUR_TABLE(RelationRessources, nullptr, {u"NumeroRessource1", S}, {u"NumeroRessource2", S})
ORV_VERIFICATEUR_TABLE(Responsable, nullptr, {u"Adresse.Ville", Z}, {u"Adresse.NumeroPays", Z}, {u"Adresse.NumeroProvince", Z}, {u"NumeroSituation", Z}, {u"NumeroCivilite", Z}, {u"NumeroProfession", Z})
ORV_VERIFICATEUR_TABLE(Ressource, AjouterReglesRessource, {u"Proprietaire", S}, {u"NumeroCivilite", Z}, {u"NumeroStatut", Z}, {u"Adresse.Ville", Z}, {u"Adresse.NumeroPays", Z}, {u"Adresse.NumeroProvince", Z}, {u"NumeroCalendrier", Z}, {u"CoutHoraireDefaut", Z})
ORV_VERIFICATEUR_TABLE(RessourceCursus, nullptr, {u"NumeroRessource", S}, {u"NumeroCursus", S}, {u"NumeroCalendrier", S})
ORV_VERIFICATEUR_TABLE(SousFamille, nullptr, {u"NumeroFamille", S})
ORV_VERIFICATEUR_TABLE(Stage, nullptr, {u"NumeroEtudiant", S}, {u"NumeroEntreprise", Z}, {u"NumeroMaitreDeStage", Z})
ORV_VERIFICATEUR_TABLE(TrajetSite, nullptr, {u"NumeroSiteA", S}, {u"NumeroSiteB", S})
// clang-format on

#undef ORV_VERIFICATEUR_TABLE

void TVerificateurPublicationSurInternet_Base::AjouterVerificateurs() {
    // A row whose IdentPere leads nowhere is deleted, not moved to the top by writing 0.
    DeclarerCorrections({{u"IdentPere", S}});
}

// Follows the order of the macro's classes: reference correctors first, then the record rules.
// This pair is written by hand and declared in the header, as it also carries
// VerifierPublicationOnglet, which the macro does not generate.
void TVerificateurPublicationSurInternet::AjouterVerificateurs() {
    TVerificateurPublicationSurInternet_Base::AjouterVerificateurs();
    AjouterReglesPublicationSurInternet(*this);
}

// Must keep this name and signature: the ORV_TABLE list takes its address like that of the
// generated verifiers.
std::unique_ptr<TVerificateurTable> TVerificateurPublicationSurInternet::Fabriquer(TBaseXi* base,
                                                                                   TXiClientServeur_* xi) {
    return TVerificateurTable::CreerVerificateur<TVerificateurPublicationSurInternet>(base, xi, true);
}

// Runs one rule on one table without building a base verifier. With a null base or no publication
// table it returns silently and leaves resultat as it was.
void TVerificateurPublicationSurInternet::VerifierPublicationOnglet(TBaseXiOV* baseXi,
                                                                    Ref<IErreur>& resultat) {
    TXiClientServeur_* table =
        baseXi ? baseXi->TableParNom(QStringLiteral("TXiPublicationSurInternet")) : nullptr;
    if (!table) return;
    // The list holds only the tabs rule, so neither the IdentPere correctors nor the other
    // publication rules are named for this run. It is filled with push_back because a unique_ptr
    // cannot be copied out of an initializer list.
    std::vector<std::unique_ptr<TVerificationUnitaire>> regle;
    regle.push_back(CreerVerificateurPublicationOnglet());
    // The rule is moved in: regle must not be used after this call.
    TVerificateurTable::CorrigerUnitaire<TVerificateurPublicationSurInternet>(baseXi, table, resultat,
                                                                              std::move(regle));
}

// --- base verifiers ---

void TVerificateurBaseCP::AjouterVerificateurDeTable(
    const QString& classeTable, std::unique_ptr<TVerificateurTable> (*creer)(TBaseXi*, TXiClientServeur_*)) {
    // TableParNom is reached through the planning type, so on any other kind of base every lookup
    // gives null and no verifier is registered.
    auto* base = dynamic_cast<TBaseXiOV*>(FBaseXi);
    TXiClientServeur_* xi = base ? base->TableParNom(classeTable) : nullptr;
    // A missing table is skipped without any report, which lets one list serve bases that do not
    // hold every table. It also means that a class name wrong only in the string goes unnoticed.
    // The new verifier's ownership passes straight to the registration.
    if (xi) AjouterVerificateurTable(creer(FBaseXi, xi));
}

void TVerificateurBaseCP::AjouterVerificateursTables() {
    // The shared tables under the planning's own class names.
    AjouterVerificateurDeTable(QStringLiteral("TXiEntete"), &TVerificateurEnteteCP::Fabriquer);
    // None of the shared verifiers registered here deletes a row over a broken reference: the
    // fields they declare are all set to 0, and the header table declares none. Their record rules
    // are null in the macro list and come later, for two of them, from
    // CompleterVerificateursTables.
    AjouterVerificateurDeTable(QStringLiteral("TXiLettreEnvoyee"), &TVerificateurLettreEnvoyeeCP::Fabriquer);
    AjouterVerificateurDeTable(QStringLiteral("TXiLettreType"), &TVerificateurLettreTypeCP::Fabriquer);
    AjouterVerificateurDeTable(QStringLiteral("TXiRapportDImport"), &TVerificateurRapportDImport::Fabriquer);
    AjouterVerificateurDeTable(QStringLiteral("TXiSMSEnvoye"), &TVerificateurSMSEnvoyeCP::Fabriquer);
}

void TVerificateurBaseOV::AjouterVerificateursTables() {
    // Keeps the shared tables ahead of the planning's own in the registration order.
    TVerificateurBaseCP::AjouterVerificateursTables();
// Builds both names from one word: Stage gives the table "TXiStage" and the factory
// TVerificateurStage::Fabriquer. A new table needs a line in the macro list above and another
// here; with the first alone its verifier compiles but is never attached. A verifier name with no
// class behind it stops the build.
#define ORV_TABLE(Nom) AjouterVerificateurDeTable(QStringLiteral("TXi" #Nom), &TVerificateur##Nom::Fabriquer);
    // clang-format off
    ORV_TABLE(AbsenceEleve) ORV_TABLE(AnnulationCours) ORV_TABLE(Appel) ORV_TABLE(ApportCursus)
    ORV_TABLE(Calendrier) ORV_TABLE(Civilite) ORV_TABLE(CopieGroupeUtilisateur) ORV_TABLE(CopieUtilisateur)
    ORV_TABLE(Cours) ORV_TABLE(CoutHoraire) ORV_TABLE(Cursus) ORV_TABLE(DatesDeStage)
    ORV_TABLE(DemandeReservation) ORV_TABLE(DemandeReservationHistoriqueCours) ORV_TABLE(DisponibiliteCours)
    ORV_TABLE(DisponibiliteRessource) ORV_TABLE(DocumentDeStage) ORV_TABLE(DocumentJoint) ORV_TABLE(Eleve)
    ORV_TABLE(Entreprise) ORV_TABLE(Etablissement) ORV_TABLE(Famille) ORV_TABLE(FormatImpression)
    ORV_TABLE(GenreEtablissement) ORV_TABLE(LibelleClasse) ORV_TABLE(LibelleSalle) ORV_TABLE(LiensPartie)
    ORV_TABLE(Lieu) ORV_TABLE(MaitreDeStage) ORV_TABLE(Matiere) ORV_TABLE(MatiereCursus) ORV_TABLE(MemoCours)
    ORV_TABLE(ModeleCours) ORV_TABLE(Module) ORV_TABLE(MotifAbsence) ORV_TABLE(Partition)
    ORV_TABLE(PersonnalisationCursus) ORV_TABLE(Personnel) ORV_TABLE(Photo) ORV_TABLE(Programme)
    ORV_TABLE(ProgrammeContenu) ORV_TABLE(ProtectionCours) ORV_TABLE(ProtectionModeleCours)
    ORV_TABLE(ProtectionRessource) ORV_TABLE(PublicationSurInternet) ORV_TABLE(QuotitesProfesseur)
    ORV_TABLE(RelationAnnulationCoursRessource) ORV_TABLE(RelationCours) ORV_TABLE(RelationCoursCursus)
    ORV_TABLE(RelationCoutProfesseur) ORV_TABLE(RelationCursusModule)
    ORV_TABLE(RelationDemandeReservationDestinataire) ORV_TABLE(RelationDemandeReservationHistoriqueCoursRessource)
    ORV_TABLE(RelationDemandeReservationRelationCours) ORV_TABLE(RelationDemandeReservationSalleInitiale)
    ORV_TABLE(RelationDemandeReservationSousFamille) ORV_TABLE(RelationDocumentJoint)
    ORV_TABLE(RelationEleveResponsable) ORV_TABLE(RelationFamille) ORV_TABLE(RelationLogisticienSalle)
    ORV_TABLE(RelationMatieres) ORV_TABLE(RelationModeleCoursFamille) ORV_TABLE(RelationParenteCours)
    ORV_TABLE(RelationProfesseurDiplome) ORV_TABLE(RelationProgrammeRessource) ORV_TABLE(RelationRessourceEleve)
    ORV_TABLE(RelationRessourceMatiere) ORV_TABLE(RelationRessourcePartition) ORV_TABLE(RelationRessources)
    ORV_TABLE(Responsable) ORV_TABLE(Ressource) ORV_TABLE(RessourceCursus) ORV_TABLE(SousFamille)
    ORV_TABLE(Stage) ORV_TABLE(TrajetSite)
    // clang-format on
#undef ORV_TABLE
}

// Runs from ApresDeclaration, because it needs the verifiers of the shared tables to be registered
// already. It adds planning rules to them in place, so each table keeps a single verifier.
void TVerificateurBaseOV::CompleterVerificateursTables() {
    TVerificateurBaseCP::CompleterVerificateursTables();
    auto* base = dynamic_cast<TBaseXiOV*>(FBaseXi);
    if (!base) return;
    // Either lookup may fail, for a table the base does not hold or one with no verifier, and the
    // rules are then simply not added. They are not part of that verifier's AjouterVerificateurs,
    // so running its Initialiser again would not declare them anew.
    if (TXiClientServeur_* xi = base->TableParNom(QStringLiteral("TXiLettreEnvoyee")))
        if (TVerificateurTable* v = ChercherVerificateurDeTable(xi)) AjouterReglesLettreEnvoyee(*v);
    // Independent of the lookup before it: a base with only one of the two tables still gets that
    // table's rules.
    if (TXiClientServeur_* xi = base->TableParNom(QStringLiteral("TXiSMSEnvoye")))
        if (TVerificateurTable* v = ChercherVerificateurDeTable(xi)) AjouterReglesSMSEnvoye(*v);
}

Possede<TVerificateurBaseOV> TVerificateurBaseOV::CreerPourServeur(TBaseXiOV* baseXi) {
    // The end-of-read step of the base is left off: the server runs its own, with the
    // correction its settings ask for (no one holds Ctrl down on a server).
    Possede<TVerificateurBaseOV> v = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
        static_cast<TBaseXi*>(baseXi), false, TypeOptionsVerification{OV_AvecMessage});
    // Switched off before the object is handed over, so the caller never receives an active
    // verifier. The end-of-read check then comes from an explicit call to VerifierChargement.
    v->SetVerificationActive(false);
    return v;
}

// Either setting is enough to start the run. With verification alone, faults are reported and the
// data left alone; with correction, alone or alongside, the same run also repairs. With both off
// it costs one test and AResultat is not touched.
void TVerificateurBaseOV::VerifierChargement(Ref<IErreur>& AResultat) {
    // A reference, not a copy: the settings are read at each call, so a change applies from the
    // next load on.
    const TypeOptionsVerificationChargement& o = OptionsVerificationChargement;
    if (!o.VerifierAuChargement && !o.CorrigerAuChargement) return;
    TypeOptionsVerification opts{OV_AvecMessage, OV_InvocationManuelle};
    // Correction is added to the reporting options and does not replace them, so repairs appear in
    // the report too.
    if (o.CorrigerAuChargement) opts = opts + OV_AvecCorrection;
    Ref<IOptionsVerification> options;
    CreerOptionsVerification(opts, options);
    // The run reports into an error of its own, so that its whole content can be hung as one
    // titled branch under the read's result instead of mixing with what AResultat already holds.
    Ref<IErreur> e;
    Verifier(options.get(), e);
    // When the run produced no report, no empty heading is added to the result.
    if (e) e->AjouterAErreurMere(AResultat, LoadResString(Verification_RS_FinLecture));
}

}  // namespace orv
