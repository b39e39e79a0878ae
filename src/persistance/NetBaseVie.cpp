// The life of a base file: reading (from the file or a stream), creating, writing,
// saving under another name, writing a copy elsewhere.
//
// Errors of a read or a write are gathered into one error titled "Erreur lecture base"
// or "Erreur écriture base". Each operation fails one way only, by raising: a write
// raises whatever the file object answered; a read goes on past what it only reports
// (patches, post-read treatment, verification), which the caller gets in AResultat.

#include <QScopeGuard>
#include <exception>
#include <optional>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv {

namespace {

// Both paths are expanded before they are compared without regard to case, so a relative and an
// absolute spelling of one file match. An empty A matches nothing, not even another empty path.
bool MemeChemin(const QString& A, const QString& B) {
    return !A.isEmpty() &&
           QString::compare(TFile::ExpandName(A), TFile::ExpandName(B), Qt::CaseInsensitive) == 0;
}

// Clears an option at the end of its window, whatever happens.
class TFenetreOption {
public:
    // The option is set here and cleared at the end of the window, whatever its state was before.
    // Two windows on the same option therefore don't nest: the inner one would clear it while the
    // outer one is still running.
    TFenetreOption(TNetBase& ABase, int32_t AOption) : FBase(ABase), FOption(AOption) {
        FBase.ActiverOption(FOption);
    }
    // A network table that fails on being told must not end the program from here.
    ~TFenetreOption() {
        try {
            FBase.DesactiverOption(FOption);
        } catch (const std::bad_alloc&) {
            // Out of memory while tearing down: the program ends, as a rethrow out of a
            // destructor would make it.
            std::terminate();
        } catch (...) {
            // Restoring an option on the way out must not hide what raised.
        }
    }
    // A copy would clear the option a first time when the shorter-lived of the two objects goes,
    // in the middle of the other's window.
    TFenetreOption(const TFenetreOption&) = delete;
    TFenetreOption& operator=(const TFenetreOption&) = delete;

private:
    // Held by reference: the base must outlive the window, whose destructor still calls it.
    TNetBase& FBase;
    int32_t FOption;
};

// The error a refused path or a file that cannot be created stands for.
Ref<IErreur> ErreurCreation(const QString& AChemin, const Ref<IErreur>& ACause) {
    // ACause may be null, as when a file did not open and gave no reason. Otherwise the refusal is
    // attached beneath the creation message, so the caller sees both the path and the cause.
    Ref<IErreur> erreur =
        NouvelleErreur(Format(LoadResString(FichierReseau_RS_CreationImpossible), {AChemin}));
    if (ACause) erreur->AjouterResultat(ACause.get());
    return erreur;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading

void TNetBase::LireBase(IFournisseurFluxLecture* AFournisseur, IProgression* AProgression,
                        Ref<IErreur>& AResultat) {
    // Reads the whole content through AFournisseur, which decides where the bytes come from, then
    // completes, patches and checks it. What the steps only report is gathered in AResultat and
    // the read goes on. What they raise leaves as EExceptionAbandonLecture carrying that result,
    // except an exhausted memory and the conversion signal that LireFichierBase waits for.
    AResultat = nullptr;
    const QString titre = LoadResString(NetBase_RS_ErreurLectureBase);
    const auto recueillir = [&](const Ref<IErreur>& r) { AjouterResultatAErreur(r.get(), AResultat, titre); };
    // However the read ends, the converters of an older version go with it.
    const auto oublierConvertisseurs = qScopeGuard([this] {
        // The tables let go of the converters before the converters are released, so that no table
        // is left pointing at a freed object.
        for (TNetXi* t : FNetTables) t->SetConvertisseurs(nullptr);
        FConvertisseurs.reset();
    });
    // Declared outside the try so that onb_Lecture stays set to the very end, error handlers
    // included. It is filled only after AvantLectureBase, which thus still runs with the option
    // off.
    std::optional<TFenetreOption> lecture;
    try {
        NotifierOuvertureFermeture(cNotifAvantOuverture);
        if (AProgression) AProgression->SetValeur(0);
        Ref<IErreur> r;
        AvantLectureBase(r);
        recueillir(r);
        // Cleared before the first byte is read and set again only after the last check, so a read
        // that raises anywhere in between leaves a base that does not count as loaded.
        DesactiverOption(onb_Chargee);
        lecture.emplace(*this, onb_Lecture);

        // Filled by the file object with the classes it met; the loop over the tables below uses
        // it to find those the file held nothing for.
        TypeListeString classesLues;
        try {
            if (!FFichier)
                throw EExceptionLectureFichier(NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant)));
            // Each PreparerLecture that succeeds is matched by one TerminerLecture, on the normal
            // path and on the raising one.
            AFournisseur->PreparerLecture(FFichier.get());
            FFichier->SetProgression(AProgression);
            // The provider's end comes first: bytes that never arrived make the read
            // fail with the provider's error alone, whatever the parse made of the rest.
            Ref<IErreur> lu;
            try {
                lu = FFichier->LireBase(this, classesLues);
            } catch (...) {
                // The progression belongs to the caller; the file object must not keep a pointer
                // to it once the read is over.
                FFichier->SetProgression(nullptr);
                AFournisseur->TerminerLecture(FFichier.get());
                throw;
            }
            FFichier->SetProgression(nullptr);
            if (AProgression) AProgression->Avancer();
            AFournisseur->TerminerLecture(FFichier.get());
            recueillir(lu);
        } catch (const EExceptionFormatFichierInconnu& e) {
            // Thrown from a handler of the inner try, this abort is caught by the outer one, which
            // adds its result to AResultat and sends it on through RelancerAbandon.
            throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat());
        } catch (const EExceptionLectureFichier& e) {
            throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat());
        }

        if (FBaseXi) {
            for (int32_t i = 0; i < FBaseXi->NombreTables(); ++i) {
                TXiClientServeur_* table = FBaseXi->GetTableFromIndex(i);
                // A table whose class was not in the file gets its initial records. With tables A,
                // B and C and a file that held only A and B, just C is filled; a class listed as
                // read is left as the file gave it.
                if (!classesLues.Contains(table->ClassName()))
                    FBaseXi->CreerArticlesInitiaux(table->ClasseTable(), EstEnLectureDeFlux());
            }
            // Comes after the loop, so that the initial records just created are part of what the
            // loading is finished on.
            FBaseXi->TerminerChargement();
        }
        // Last use of the converters: the guard at the top of the function drops them when it
        // ends.
        if (FConvertisseurs) FConvertisseurs->TraiterPostLecture();
        if (EstEnLectureDeFlux() && FPersonnalisation) FPersonnalisation->PublierBase(this);
        DeclencherEvenement(evt_FinLectureDonnees);

        TypeOptionsProgression optionsProgression = 0;
        if (AProgression) {
            AProgression->SetValeur(0);
            // The caller's display options are kept aside while the gauge runs without a known
            // end. They are put back on both ways out of the block below.
            optionsProgression = AProgression->GetOptions();
            AProgression->SetOptions(optJaugeInfinie);
        }
        try {
            // These steps run in a fixed order on complete data: the patches first, then the
            // post-read treatment, which sees the patched content, then the refresh of the base of
            // tables. An error that one of them returns is gathered and does not stop the next.
            ApresInstanciation(r);
            recueillir(r);
            AppliquerPatchs(AResultat);
            ExecuterTraitementApresLecture(AResultat);
            if (FBaseXi) FBaseXi->Actualiser();
            ApresLectureVersion(AProgression, r);
            recueillir(r);
        } catch (...) {
            if (AProgression) AProgression->SetOptions(optionsProgression);
            throw;
        }
        if (AProgression) AProgression->SetOptions(optionsProgression);
        if (FVerificateur) {
            FVerificateur->VerifierFinLecture(r);
            recueillir(r);
        }

        // Set before the event, so that whoever reacts to evt_ChargementBaseChange finds the base
        // already marked as loaded.
        ActiverOption(onb_Chargee);
        DeclencherEvenement(evt_ChargementBaseChange);
        NotifierOuvertureFermeture(cNotifApresOuverture);
    } catch (const EExceptionLectureCommandesSurConversion&) {
        // Passed on untouched and ahead of the other handlers: LireFichierBase recognises it by
        // its type and answers by compacting the file, which a plain abort would not trigger.
        throw;
    } catch (const EExceptionAbandonLecture& e) {
        // Added to the read's result, then the abort goes on.
        AjouterResultatAErreur(e.GetResultat().get(), AResultat, titre);
        RelancerAbandon(e, AResultat);
    } catch (const EExceptionNet& e) {
        AjouterResultatAErreur(e.GetResultat().get(), AResultat, titre);
        // Any other error of the program's own kind becomes an abort, so callers have one type to
        // handle. The abort carries the whole of AResultat, including what earlier steps had
        // reported.
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, AResultat);
    } catch (const std::bad_alloc&) {
        // Let through as it is, since building an error message would itself need memory.
        throw;
    } catch (const std::exception& e) {
        recueillir(NouvelleErreur(MessageDe(e)));
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, AResultat);
    }
}

// Raises in every case and so does not come back to its caller. It makes a new abort that keeps
// the cause, title and detail of e but carries AErreur, the result gathered so far, in place of
// the result of e.
void TNetBase::RelancerAbandon(const EExceptionAbandonLecture& e, const Ref<IErreur>& AErreur) {
    EExceptionAbandonLecture abandon(e.Cause(), AErreur);
    // The message of e wins; the message of AErreur serves only when that one is empty and there
    // is an error to take it from.
    abandon.SetMessage(e.Message().isEmpty() && AErreur ? AErreur->GetMessage() : e.Message());
    abandon.SetTitre(e.Titre());
    abandon.SetTexteDetail(e.TexteDetail());
    if (e.Cause() != TypeCauseAbandonLecture::ResterSilencieux) {
        QString texte, detail;
        // When there are ready texts for this cause, they replace both the message and the detail
        // set above. A silent abort skips this and keeps its own.
        if (TextesAbandonLecture(e.Cause(), FVersionBase, texte, detail)) {
            abandon.SetMessage(texte);
            abandon.SetTexteDetail(detail);
        }
    }
    throw abandon;
}

// Runs the patchers in the order the list gives them. A patcher that returns an error does not
// keep the following ones from running. Their errors are first grouped under the patches' own
// title, then that group is added as one item to the result of the read.
void TNetBase::AppliquerPatchs(Ref<IErreur>& AResultat) {
    if (!FPersonnalisation) return;
    Ref<IErreur> patchs;
    const QString titre = LoadResString(NetBase_RS_PatchsCorrectifs);
    for (const Ref<IPatcheurNetBase>& p : FPersonnalisation->GetPatcheurs(this))
        if (p)
            AjouterResultatAErreur(p->Patcher(this, FVersionOrigine, Option(onb_Conversion)).get(), patchs,
                                   titre);
    AjouterResultatAErreur(patchs.get(), AResultat, LoadResString(NetBase_RS_ErreurLectureBase));
}

// A single optional action; without a personnalisation or an action nothing happens. The error it
// returns is added to the result of the read rather than raised.
void TNetBase::ExecuterTraitementApresLecture(Ref<IErreur>& AResultat) {
    if (!FPersonnalisation) return;
    if (Ref<ITraitementApresLecture> action = FPersonnalisation->GetTraitementApresLecture(this))
        AjouterResultatAErreur(action->Traiter(FBaseXi).get(), AResultat,
                               LoadResString(NetBase_RS_ErreurLectureBase));
}

// Unlike the patches, the first error raises at once and the remaining controllers are not run, so
// the order of the list decides which error is seen.
void TNetBase::ControlerApresLecture() {
    for (const Ref<IControleurPostLecture>& c : FControleursPostLecture)
        if (c)
            if (Ref<IErreur> e = c->Controler(FBaseXi))
                throw EExceptionControlePostLecture(Ref<IResultat>(e));
}

QString TNetBase::TexteConversion() {
    return Format(LoadResString(NetBase_RS_ConversionBase),
                  {FVersionOrigine.EnChaine(), GetVersionEcriture().EnChaine()});
}

// Sets the text and the range of the gauge before a read; a null progression is accepted. The
// conversion text is chosen when the version of origin is below the write version or when
// onb_Conversion is already set, otherwise the text names the file.
void TNetBase::PreparerProgressionLecture(IProgression* AProgression) {
    if (!AProgression) return;
    const bool conversion = FVersionOrigine < TypeVersion(GetVersionEcriture(), 3) || Option(onb_Conversion);
    AProgression->ChangerTexte(conversion ? TexteConversion()
                                          : Format(LoadResString(NetBase_RS_LectureBase), {FChemin}));
    AProgression->SetValeur(0);
    // One more than the number of tables: 12 tables give a maximum of 13. LireBase itself advances
    // by one step once the file object has answered.
    AProgression->SetValeurMax(NombreNetTables() + 1);
    AProgression->Afficher();
}

// Has three ways out. A read that succeeds returns with the base loaded. A failure closes the
// file, empties the base and then raises the original exception. A read that needs a conversion
// also closes and empties, then has the file compacted and starts over by calling itself once.
void TNetBase::LireFichierBase(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                               Ref<IErreur>& AResultat, IGestionResultatVerrouillageFichier* AGestionResultat,
                               uint32_t ANumeroUtilisateur, uint8_t AGenreUtilisateur,
                               IProgression* AProgression) {
    AResultat = nullptr;
    FIdentifiant.clear();
    FModeOuverture = GOF_Aucun;

    int32_t code = 0;
    uint8_t format = 0;
    TypeVersion versionFichier;
    // The format and version are found before the file is opened. The local versionFichier keeps
    // the file's own version for the final check and the compaction, even after the base has moved
    // to the write version.
    TesterFichier(AChemin, code, format, versionFichier);
    FIdentifiantFormat = format;
    SetVersion(versionFichier, true);

    bool lu = false;
    bool conversionNecessaire = false;
    std::exception_ptr echec;
    try {
        // Reading on under the old path would read another base.
        if (Ref<IErreur> refus = PrendreChemin(AChemin, false)) {
            // Thrown inside the try on purpose of the cleanup: a refused path also goes through
            // the closing and emptying below.
            AjouterResultatAErreur(refus.get(), AResultat, LoadResString(NetBase_RS_ErreurLectureBase));
            throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, AResultat);
        }
        // An empty list of modes stands for the base's own choice.
        OuvrirFichierBase(AModes.isEmpty() ? ModesOuvertureFichier() : AModes, AGestionResultat);
        InitialiserApresChargement();
        PeutEnregistrer(false);
        PreparerProgressionLecture(AProgression);
        try {
            LireBase(Ref<IFournisseurFluxLecture>(Creer<TFournisseurFluxLectureFichiersVerrouilles>()).get(),
                     AProgression, AResultat);
            if (AvecParametresUtilisateur(true)) {
                TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(*this, AGenreUtilisateur,
                                                                            ANumeroUtilisateur, AProgression);
            } else if (ParametresParDefautApplicables()) {
                Ref<IErreur> r;
                ParametresUtilisateurParDefaut(r);
            }
            if (AProgression) AProgression->Masquer();
        } catch (const EExceptionLectureCommandesSurConversion&) {
            // The conversion below reads the commands again.
            conversionNecessaire = true;
        }
        if (!conversionNecessaire) {
            // The content is now that of the write version, whatever the file held; the steps
            // after this one work on the new version.
            SetVersion(GetVersionEcriture(), false);
            ApresLectureFichierBase(FVersionBase);
            try {
                ControlerApresLecture();
            } catch (const EExceptionAbandonLecture& e) {
                // The abort goes on with the read's result.
                RelancerAbandon(e, AResultat);
            }
            VerifierApresChargement(versionFichier, false, AProgression);
            DeclencherEvenement(evt_FinLectureBase);
            // Set last, so that an exception from any step above leads to the cleanup.
            lu = true;
        }
    } catch (...) {
        // Kept instead of handled here, so that a failure and a needed conversion share the same
        // cleanup, after which the exception goes on with its type unchanged.
        echec = std::current_exception();
    }
    if (AProgression) AProgression->Masquer();
    if (lu) {
        // Outside the try: an error while remembering the file does not unload a base that was
        // read properly.
        MemoriserDansRegistre();
        return;
    }
    FermerFichier();
    ViderBase();
    ApresDechargement();
    // What went wrong travels in the exception alone.
    Ref<IErreur> erreurLecture;
    // Empties AResultat for the caller and keeps the result of the read for the abort raised below
    // when no compaction is possible.
    std::swap(erreurLecture, AResultat);
    if (echec) std::rethrow_exception(echec);
    // A file still unreadable after its compaction is given up: compacting it again would
    // never end.
    if (!FCompactage || FEnCompactage ||
        !FCompactage->Compacter(AChemin, FIdentifiantFormat, AProgression, versionFichier))
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, erreurLecture);
    // Allows one retry only: if the second call meets the conversion signal again, it finds this
    // flag set and gives up. The guard lowers it even when that call raises, so a later read can
    // compact again.
    FEnCompactage = true;
    const auto finCompactage = qScopeGuard([this] { FEnCompactage = false; });
    // Starts from the beginning, so the format and version are tested again on the compacted file.
    LireFichierBase(AChemin, AModes, AResultat, AGestionResultat, ANumeroUtilisateur, AGenreUtilisateur,
                    AProgression);
}

void TNetBase::LireDepuisFlux(IBinaryFormatter* AFormatter, IProgression* AProgression,
                              Ref<IErreur>& AResultat) {
    {
        // The inner block ends the option before the after-read step and the event, which thus run
        // as they do for a file. LireBase still needs the file object, although the bytes come
        // from the formatter. A failure is raised without the closing and emptying that
        // LireFichierBase does.
        TFenetreOption lecture(*this, onb_LectureDeFlux);
        LireBase(Ref<IFournisseurFluxLecture>(Creer<TFournisseurFluxLectureFluxAgglomere>(AFormatter)).get(),
                 AProgression, AResultat);
    }
    // A base read from a stream is a base read like any other.
    ApresLectureFichierBase(FVersionBase);
    DeclencherEvenement(evt_FinLectureBase);
}

void TNetBase::Relire(IProgression* AProgression) {
    // Reads again from the file object the base already has, without opening it anew or testing
    // its version. Reports are dropped with this local; only a read that raises is seen by the
    // caller.
    Ref<IErreur> ignore;
    LireBase(Ref<IFournisseurFluxLecture>(Creer<TFournisseurFluxLectureFichiersVerrouilles>()).get(),
             AProgression, ignore);
    ApresLectureFichierBase(FVersionBase);
}

// ---------------------------------------------------------------------------
// Creating

void TNetBase::CreerBaseVide(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                             Ref<IErreur>& AResultat, IGestionResultatVerrouillageFichier* AGestionResultat,
                             uint32_t ANumeroUtilisateur, uint8_t AGenreUtilisateur,
                             IProgression* AProgression, const TInitialiseurNetBase& AInitialiseur) {
    ChangerChemin(AChemin, false);  // a refused path makes CreerBase raise
    try {
        // Builds the initial content in memory for CreerBase to write. It is not marked as loaded
        // here: that comes from LireBase, when CreerBase reads the new file back.
        TerminerChargement(AInitialiseur, false, AResultat);
    } catch (...) {
        AResultat = nullptr;
        throw;
    }
    CreerBase(AChemin, AModes, AResultat, ANumeroUtilisateur, AGenreUtilisateur, AGestionResultat,
              AProgression);
}

void TNetBase::TerminerChargement(const TInitialiseurNetBase& AInitialiseur, bool AMarquerChargee,
                                  Ref<IErreur>& AResultat) {
    // Gives the base its starting content without reading any file. With AMarquerChargee the base
    // is usable at once and the end-of-read events are fired; without it the caller has to finish
    // the job. On failure the base is emptied before the exception goes on.
    AResultat = nullptr;
    try {
        FIdentifiantFormat = FListeFormats ? FListeFormats->GetIdentifiantFormatCourant() : 0;
        SetVersion(GetVersionEcriture(), true);
        InitialiserApresChargement();
        // Runs after the general initialisation and before the identifier, the tables and the
        // initial records are made, so what the caller sets here is in place when they are
        // created.
        if (AInitialiseur) AInitialiseur(this);
        RenouvelerIdentifiant();
        ReinitialiserNetTables();
        if (FBaseXi) {
            FBaseXi->CreerArticlesInitiaux(nullptr, false);
            FBaseXi->TerminerChargement();
        }
        ParametresUtilisateurParDefaut(AResultat);
        if (AMarquerChargee) {
            ActiverOption(onb_Chargee);
            DeclencherEvenement(evt_ChargementBaseChange);
            DeclencherEvenement(evt_FinLectureBase);
            DeclencherEvenement(evt_FinLectureParametresUtilisateurs);
        }
    } catch (...) {
        ViderBase();
        throw;
    }
}

// Writes the content already in memory to a new file, reads it back through the normal read, then
// writes it again. The content must have been prepared first, as CreerBaseVide does. On failure
// the base is closed and AResultat emptied.
void TNetBase::CreerBase(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                         Ref<IErreur>& AResultat, uint32_t ANumeroUtilisateur, uint8_t AGenreUtilisateur,
                         IGestionResultatVerrouillageFichier* AGestionResultat, IProgression* AProgression) {
    AResultat = nullptr;
    // Used for both saves, so that they follow the same rule for the user settings.
    const auto enregistrer = [&] {
        Enregistrer(AGenreUtilisateur, ANumeroUtilisateur, AGestionResultat,
                    TParametresEnregistres::SiLaBaseLesGarde, nullptr);
    };
    try {
        // Local to the try block, so the option is already cleared when the handler below closes
        // the base.
        TFenetreOption creation(*this, onb_Creation);
        // Creating under the old path would overwrite another base.
        if (Ref<IErreur> refus = PrendreChemin(AChemin, false))
            throw EExceptionEcritureFichier(Ref<IResultat>(ErreurCreation(AChemin, refus)));
        OuvrirFichierBase(AModes.isEmpty() ? ModesOuvertureFichier() : AModes, AGestionResultat);
        // Opening can end without an exception and without an open file, hence the separate test.
        if (!FichierOuvert())
            throw EExceptionEcritureFichier(Ref<IResultat>(ErreurCreation(FChemin, nullptr)));
        if (AProgression) {
            AProgression->ChangerTexte(Format(LoadResString(NetBase_RS_CreationBase), {FChemin}));
            AProgression->Afficher();
        }
        enregistrer();
        PreparerProgressionLecture(AProgression);
        if (FPersonnalisation) FPersonnalisation->DepublierBase(this);
        InitialiserApresChargement();
        PeutEnregistrer(false);
        // The read-back is what marks the base as loaded, and it runs the patches, the post-read
        // treatment and the checks on a new base just as on an existing one.
        LireBase(Ref<IFournisseurFluxLecture>(Creer<TFournisseurFluxLectureFichiersVerrouilles>()).get(),
                 AProgression, AResultat);
        if (AvecParametresUtilisateur(true))
            TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(*this, AGenreUtilisateur,
                                                                        ANumeroUtilisateur, AProgression);
        VerifierApresChargement(FVersionBase, false, AProgression);
        DeclencherEvenement(evt_FinLectureBase);
        DeclencherEvenement(evt_FinLectureParametresUtilisateurs);
        // The second save stores what the read-back may have changed, such as the effect of the
        // patches, which the first one could not contain.
        enregistrer();
        MemoriserDansRegistre();
        if (AProgression) AProgression->Masquer();
    } catch (...) {
        AResultat = nullptr;  // what went wrong travels in the exception alone
        if (AProgression) AProgression->Masquer();
        Fermer(false, AGenreUtilisateur, AProgression, ANumeroUtilisateur);
        ApresDechargement();
        throw;
    }
}

// ---------------------------------------------------------------------------
// Writing

void TNetBase::Enregistrer(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur,
                           IGestionResultatVerrouillageFichier*, TParametresEnregistres AParametres,
                           IProgression* AProgression) {
    // The base goes first: when its write raises, the user settings are not touched.
    if (AProgression) AProgression->ChangerTexte(LoadResString(NetBase_RS_EnregistrementEnCours));
    EcrireBase(nullptr, AProgression);
    // Three cases: Toujours saves the settings, SiLaBaseLesGarde saves them only if the base keeps
    // them, and any other value leaves them out.
    if (AParametres == TParametresEnregistres::Toujours ||
        (AParametres == TParametresEnregistres::SiLaBaseLesGarde && AvecParametresUtilisateur(false))) {
        try {
            TFichiersAnnexesNetBase::SauverParametresUtilisateur(*this, AGenreUtilisateur, ANumeroUtilisateur,
                                                                 AProgression);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The base is written; user settings that cannot be saved are passed over, as said.
        }
    }
}

// A null AFlux means the base's own file; otherwise the content goes to the stream. Errors
// returned and errors raised are gathered alike in one result, which is raised once at the end.
// The session is told of a success only.
void TNetBase::EcrireBase(TStream* AFlux, IProgression* AProgression) {
    Ref<IErreur> erreur;  // gathered under the title
    const QString titre = LoadResString(NetBase_RS_ErreurEcritureBase);
    const bool versFichier = AFlux == nullptr;
    DesactiverOption(onb_Conversion);
    {
        // The onb_Ecriture window is opened for a write to the file, not for a stream. The block
        // closes it before the final raise and before the session is notified.
        std::optional<TFenetreOption> ecriture;
        if (versFichier) ecriture.emplace(*this, onb_Ecriture);
        try {
            if (AProgression) {
                AProgression->SetValeur(0);
                AProgression->SetValeurMax(NombreNetTables() + 1);
            }
            Ref<IErreur> e;
            if (FFichier) {
                FFichier->SetProgression(AProgression);
                // Detaches the caller's progression even if the write raises, so the file object
                // does not keep it.
                const auto sansProgression = qScopeGuard([this] { FFichier->SetProgression(nullptr); });
                e = FFichier->EcrireBase(this, AFlux);
            } else {
                // Gathered rather than raised, so that a missing file object is reported under the
                // same title as the other failures.
                e = NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant));
            }
            AjouterResultatAErreur(e.get(), erreur, titre);
            if (AProgression) AProgression->Avancer();
        } catch (const EExceptionNet& e) {
            // Added to the error this function returns.
            AjouterResultatAErreur(e.GetResultat().get(), erreur, titre);
            // An exception may carry no result. Its message is then used, because an empty error
            // here would make the failed write pass for a success.
            if (!erreur) AjouterResultatAErreur(NouvelleErreur(e.Message()).get(), erreur, titre);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // Added to the error this function returns.
            AjouterResultatAErreur(NouvelleErreur(MessageDe(e)).get(), erreur, titre);
        }
    }
    // A write that failed leaves the base as modified as it was.
    if (erreur) throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
    // Reached only after a write without error, to the file or to a stream, unless the option
    // silences it.
    if (FSession && !Option(onb_SansNotificationSession)) FSession->ApresEcriture();
    // The skeleton follows the file: it is refreshed neither for a stream nor when commands are
    // not written.
    if (versFichier && FGestionSquelette && FEcritureCommandes) FGestionSquelette->RafraichirSquelette(this);
}

void TNetBase::EcrireDansFlux(TStream* AFlux, bool AControler) {
    // This way of writing goes straight to the file object: no option window, no progression, no
    // notice to the session and no grouping title. With AControler, a base whose file is not open
    // is refused before anything is written.
    if (AControler && !VerifierFichierOuvert()) throw EExceptionEcritureFichier();
    if (!FFichier)
        throw EExceptionEcritureFichier(NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant)));
    if (Ref<IErreur> e = FFichier->EcrireBase(this, AFlux))
        throw EExceptionEcritureFichier(Ref<IResultat>(e));
}

void TNetBase::EcrireDansFormatter(IBinaryFormatter* AFormatter, const QStringList& AExclus) {
    // Same direct path as EcrireDansFlux, for a formatter, with the exclusions handed on to the
    // file object.
    if (!FFichier)
        throw EExceptionEcritureFichier(NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant)));
    if (Ref<IErreur> e = FFichier->EcrireBaseDansFormatter(this, AFormatter, AExclus))
        throw EExceptionEcritureFichier(Ref<IResultat>(e));
}

// ---------------------------------------------------------------------------
// Copies

std::unique_ptr<TNetBase> TNetBase::NouvelleInstance(uintptr_t ANumero,
                                                     TMulticastEventsManager* AGestionnaire,
                                                     Ref<IPersonnalisationNetBase> APersonnalisation,
                                                     TypeOptionsNetBase AOptions, TBaseXi* ABaseXi) {
    // Cloner gets its copy from here, so the type built here is the type of the copy. The caller
    // owns the result.
    return std::make_unique<TNetBase>(ANumero, AGestionnaire, std::move(APersonnalisation), AOptions,
                                      ABaseXi);
}

std::unique_ptr<TNetBase> TNetBase::Cloner() {
    // A base without a personnalisation is taken for a copy, and a copy cannot be copied in turn.
    if (!FPersonnalisation) throw EInvalidOperation(QStringLiteral("TNetBase : copie d'une copie"));
    // The copy is given the same base of tables, not a duplicate of it: writing the copy writes
    // the records the original holds at that moment. Its options consist of the onb_Copie bit
    // alone, so none of the original's are passed through this argument.
    std::unique_ptr<TNetBase> copie = NouvelleInstance(FNumero, FGestionnaireEvenementsApplication,
                                                       FPersonnalisation, 1u << onb_Copie, FBaseXi);
    copie->FIdentifiant = GetIdentifiantBase();
    copie->FGestionResultatOuverture = FGestionResultatOuverture;
    copie->InitialiserDepuis(this);
    return copie;
}

void TNetBase::InitialiserDepuis(TNetBase* ASource) {
    FSource = ASource;
    CopierProprietesDe(ASource);
    // Gives the copy the version of its source, so that both describe the shared content in the
    // same way.
    if (ASource) SetVersion(ASource->GetVersionBase(), false);
}

void TNetBase::EnregistrerSous(const TModeOuvertureFichierDynArray& AModes, IProgression* AProgression,
                               Ref<IErreur>& AResultat, IGestionResultatVerrouillageFichier* AGestionResultat,
                               const TInfosFichierEnregistrerSous* AInfos, bool AAvecUtilisateurs,
                               bool AExclure, const TStringDynArray& AExtensions, uint32_t ANumeroUtilisateur,
                               uint8_t AGenreUtilisateur) {
    AResultat = nullptr;
    // The copy serves to try the target: it takes the path and opens the file while this base
    // stays on its own. Only a target that opened is handed over, so a refused name costs the base
    // nothing.
    std::unique_ptr<TNetBase> copie = Cloner();
    const QString ancienChemin = FChemin;
    QString ancienFichierUtilisateur;
    TypeListeString fichiers;
    if (!ancienChemin.isEmpty()) {
        // Listed now, while the path and the file object still stand for the old file; after the
        // switch they describe the new one.
        ancienFichierUtilisateur = CheminFichierUtilisateur(AGenreUtilisateur, ANumeroUtilisateur);
        fichiers = TFichiersAnnexesNetBase::ListerFichiersAnnexes(ancienChemin, AExtensions, FFichier.get(),
                                                                  AAvecUtilisateurs, AExclure);
    }
    copie->ActiverOption(onb_CreationEnregistrerSous);
    const TModeOuvertureFichierDynArray modes = AModes.isEmpty() ? copie->ModesOuvertureFichier() : AModes;

    QString cible;
    bool nouvelleCible = false;
    bool cibleCreee = false;  // nothing of the user's was at the target before
    // Left by a break once a target is settled, or by an exception. When the user chooses the
    // name, a target that fails leads back to the question; when the name is given by AInfos, the
    // failure is raised, since asking again would give the same name.
    for (;;) {
        const bool choixUtilisateur = !AInfos || AInfos->FChoixUtilisateur;
        bool supprimerResiduels = false;
        if (choixUtilisateur) {
            // Outside the try below, so that giving up the dialog leaves the loop instead of
            // asking again.
            if (!DemanderNomEnregistrement(AInfos ? AInfos->FInitialDir : QString(), cible,
                                           supprimerResiduels))
                throw EExceptionAbandonUtilisateur();
        } else {
            cible = AInfos->FNomFichierControle;
            supprimerResiduels = AInfos->FSuppressionFichiersResiduels;
        }
        // Choosing the current file is a plain save: from C:\Data\A.dat, the answer c:\data\a.dat
        // leaves nouvelleCible false, and no file is switched, copied or removed.
        if (MemeChemin(cible, ancienChemin)) break;
        try {
            const auto ouvrir = [&] {
                copie->OuvrirFichierBase(modes, AGestionResultat);
                if (!copie->FichierOuvert())
                    throw EExceptionEcritureFichier(Ref<IResultat>(ErreurCreation(cible, nullptr)));
            };
            if (Ref<IErreur> refus = copie->PrendreChemin(cible, false))
                throw EExceptionEcritureFichier(Ref<IResultat>(ErreurCreation(cible, refus)));
            // Decided before the opening, which may create the file and would make the test
            // meaningless. It tells the failure path below whether the target may be deleted or
            // must only be closed.
            cibleCreee = supprimerResiduels || !TFile::Exists(copie->GetChemin());
            ouvrir();
            // The target has been opened once before anything is deleted, so one that cannot be
            // opened raises with its files still there. It is then closed, cleared and opened
            // again.
            if (supprimerResiduels) {
                copie->FermerFichier();
                if (!copie->SupprimerFichiersTemporaires())
                    throw EExceptionEcritureFichier(
                        NouvelleErreur(LoadResString(NetBase_RS_SuppressionMemeNom)));
                ouvrir();
            }
            nouvelleCible = true;
            break;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            if (!choixUtilisateur) throw;
        }
    }

    // Taken before the old file is closed, to be able to reopen it in the same mode if the save
    // fails.
    const bool ancienOuvert = FichierOuvert();
    const TypeModeOuvertureFichier ancienMode = FModeOuverture;
    std::optional<TFenetreOption> enregistrementSous;
    if (nouvelleCible) {
        // Held outside this block, so the option also covers the save, the copy of the companion
        // files and the after-save step, until the function ends.
        enregistrementSous.emplace(*this, onb_EnregistrementSous);
        FermerFichier();
        // The file the copy opened passes to this base without being closed in between. The base's
        // own file is closed first, and the path changes last, to match the file now held.
        FFichier->PrendreFichierOuvert(copie->Fichier());
        FModeOuverture = FFichier->ModeOuvert();
        ChangerChemin(cible, false);
    }
    if (AProgression) AProgression->Afficher();
    try {
        try {
            Enregistrer(AGenreUtilisateur, ANumeroUtilisateur, AGestionResultat,
                        TParametresEnregistres::SiLaBaseLesGarde, AProgression);
        } catch (...) {
            // A save that did not happen leaves the base on its old file, and no empty
            // file under the new name.
            if (nouvelleCible) {
                // Only a target that was new, or whose removal was asked for, is deleted. A file
                // that stood there before is just closed.
                if (cibleCreee)
                    SupprimerFichierBase();
                else
                    FermerFichier();
                // The second argument is true only for a base that had no path before, which must
                // be able to go back to an empty one.
                ChangerChemin(ancienChemin, ancienChemin.isEmpty());
                if (ancienOuvert)
                    OuvrirFichierBase(TModeOuvertureFichierDynArray{ancienMode}, AGestionResultat);
            }
            throw;
        }
        // The companion files follow only when the base really moved from an existing file to
        // another, and only after the base itself was saved.
        if (nouvelleCible && !ancienChemin.isEmpty()) {
            // Under this same condition Enregistrer has just written the user's settings for the
            // new path; copying the old file over them would undo that.
            if (AvecParametresUtilisateur(false)) fichiers.RemoveAll(ancienFichierUtilisateur);
            Ref<IErreur> copieAnnexes;
            TFichiersAnnexesNetBase::CopierFichiersAnnexes(ancienChemin, FChemin, copieAnnexes, true,
                                                           fichiers, nullptr);
            // A companion file that could not be copied is reported to the caller; the save itself
            // stands.
            AjouterResultatAErreur(copieAnnexes.get(), AResultat,
                                   LoadResString(NetBase_RS_ErreurEcritureBase));
        }
        if (nouvelleCible) ApresEnregistrementSous(ancienChemin, AProgression);
    } catch (...) {
        AResultat = nullptr;  // what went wrong travels in the exception alone
        if (AProgression) AProgression->Masquer();
        throw;
    }
    if (AProgression) AProgression->Masquer();
    if (nouvelleCible) MemoriserDansRegistre();
}

void TNetBase::EnregistrerUneCopieSous(const QString& AChemin, Ref<IErreur>& AResultat,
                                       bool ASupprimerMemeNom) {
    // Short form: no chosen extensions, no user files, no exclusion.
    EnregistrerUneCopieSous(AChemin, {}, AResultat, ASupprimerMemeNom, false, false);
}

void TNetBase::EnregistrerUneCopieSous(const QString& AChemin, const TStringDynArray& AExtensions,
                                       Ref<IErreur>& AResultat, bool ASupprimerMemeNom,
                                       bool AAvecUtilisateurs, bool AExclure) {
    // Writes the content to another file while this base stays on its own, unlike EnregistrerSous.
    // Failures come back in AResultat instead of being raised, an exhausted memory excepted.
    AResultat = nullptr;
    try {
        const QString cible = TFile::ExpandName(AChemin);
        // Refused before anything is opened: the copy would be writing over the file this base is
        // working on.
        if (MemeChemin(cible, FChemin)) {
            AResultat = NouvelleErreur(LoadResString(NetBase_RS_CopieMemeFichier));
            return;
        }
        QString messageVolume;
        // Tested before the copy is made, so an absent volume gives its own message and no file is
        // touched.
        if (!TDisqueInfos(cible).LeDisqueEstPret(&messageVolume)) {
            AResultat = NouvelleErreur(messageVolume);
            return;
        }
        std::unique_ptr<TNetBase> copie = Cloner();
        // Only a target this copy created is removed when it is not written whole: a
        // file that was there before is never lost to a failed copy.
        const bool existait = TFile::Exists(cible);
        bool ecrite = false;
        try {
            copie->ChangerChemin(cible, false);
            // Each step runs only if the one before succeeded: removal when asked, opening,
            // writing. The first failure fills AResultat and leaves ecrite false.
            if (ASupprimerMemeNom && !copie->SupprimerFichiersTemporaires()) {
                AResultat = NouvelleErreur(LoadResString(NetBase_RS_SuppressionMemeNom));
            } else if (Ref<IErreur> e = copie->Fichier()->Ouvrir(GOF_LectureEcriture, true)) {
                AResultat = e;
            } else if (Ref<IErreur> w = copie->Fichier()->EcrireBase(copie.get(), nullptr)) {
                AResultat = w;
            } else {
                ecrite = true;
            }
            // The target is compared after giving it this file's extension. Copying C:\D\A.net to
            // C:\D\A.bak gives back C:\D\A.net, so the companions are left alone: they would be
            // copied onto themselves. A target C:\D\B.bak gives C:\D\B.net, and they are copied.
            if (ecrite && FichierOuvert() &&
                !MemeChemin(FChemin, CheminSansExtension(cible) + u'.' + TPath::Extension(FChemin).mid(1))) {
                const TypeListeString fichiers = TFichiersAnnexesNetBase::ListerFichiersAnnexes(
                    FChemin, AExtensions, FFichier.get(), AAvecUtilisateurs, AExclure);
                // What the companion copy reports is dropped, since the base itself is written. If
                // it raises instead, the error reaches AResultat, but ecrite stays true and the
                // new file is kept.
                Ref<IErreur> ignore;
                TFichiersAnnexesNetBase::CopierFichiersAnnexes(FChemin, cible, ignore, true, fichiers,
                                                               nullptr);
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // The failure is the result this operation returns.
            AResultat = NouvelleErreur(MessageDe(e));
        }
        // Closed on success and on failure alike, and before the removal below, which needs the
        // file released.
        copie->FermerFichier();
        // A failed copy is removed if nothing stood at the target or if its removal had been asked
        // for; with an earlier file and no such request, it stays in place.
        if (!ecrite && (!existait || ASupprimerMemeNom)) copie->SupprimerFichierBase();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The failure is the result this operation returns.
        AResultat = NouvelleErreur(MessageDe(e));
    }
}

}  // namespace orv
