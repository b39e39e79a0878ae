/*
 * Keeps the managed pair of in-memory base and net base: makes it on demand, loads and saves it
 * through the users file, and carries it over streams. File reads go through LireFichier, which
 * turns failures into a message, while stream reads raise. A stream holds the base image followed
 * by the control block, and both directions must keep that order on one formatter. A full stream
 * read goes through a temporary pair and is then merged, so an image that does not read whole
 * leaves the managed tables untouched.
 */
#include "network/users/GestionNetBaseUtilisateurs.h"

#include <sys/stat.h>

#include <QDir>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/FichierReseau.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

QString NomSansChemin(const QString& AChemin) {
    return TPath::NomFichier(AChemin);
}

}  // namespace

TInstanciateurBaseUtilisateurs InstanciateurBaseUtilisateursStandard(const QString& AApplication,
                                                                     TMulticastEventsManager* AEvenements,
                                                                     const QStringList& AAutres) {
    // The name and the list are copied into the function, but the events manager is held as a bare
    // pointer: it must stay valid as long as the function can be called. The genre is ignored
    // here, so managed and temporary pairs are built alike.
    return [AApplication, AEvenements, AAutres](int32_t) {
        TPaireBaseUtilisateurs paire;
        paire.BaseXi = TBaseXi::Creer<TBaseXiUtilisateurs>(2, false);
        // The net base receives the raw address of the in-memory base, hence the order of
        // creation. Moving the pair out keeps that address valid, because only the unique_ptr
        // moves, not the object.
        paire.NetBase = std::make_unique<TNetBaseUtilisateurs>(
            AEvenements, CreerPersonnalisationBaseUtilisateurs(), paire.BaseXi.get());
        paire.NetBase->DefinirVersion(AApplication, 0, AAutres);
        return paire;
    };
}

// ---------------------------------------------------------------------------
// Lock judge

QString TGestionnaireResultatVerrouillageFichierUTI::MessageVerrouillage(const QString& AChemin) {
    const QString nom = NomSansChemin(AChemin);
    // The tests run from the most specific cause to the least: a missing file is reported as a
    // lack of rights, and "in use" is what remains when nothing else explains the failed lock.
    if (!TFile::Exists(AChemin))
        return Format(LoadResString(GestionBaseUtilisateurs_RS_FichierSansDroits), {nom});
    // By its permission bits: the superuser may write anything, the file is still meant read-only.
    platform::EtatChemin etat;
    int erreur = 0;
    // A state that cannot be read counts as read-only too. With mode 0444 the owner's write bit is
    // missing and the answer is "read-only"; with 0644 the answer falls through to "in use".
    if (!platform::SystemeFichiers::Courant().Etat(TPath::VersDisque(AChemin), etat, erreur) ||
        !(etat.Mode & S_IWUSR))
        return Format(LoadResString(GestionBaseUtilisateurs_RS_FichierLectureSeule), {nom});
    return Format(LoadResString(GestionBaseUtilisateurs_RS_FichierUtilise), {nom});
}

void TGestionnaireResultatVerrouillageFichierUTI::EchecOuverture(TNetBase*, TypeModeOuvertureFichier,
                                                                 IFichierNetBase* AFichier,
                                                                 TypeModeOuvertureFichier ASuivant) {
    // The next mode may still succeed.
    if (ASuivant != GOF_Aucun || !AFichier) return;
    throw EExceptionVerrouillageFichier(
        Ref<IResultat>(NouvelleErreur(MessageVerrouillage(AFichier->GetNomFichierComplet()))));
}

// ---------------------------------------------------------------------------
// TGestionBaseUtilisateurs

TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(TInstanciateurBaseUtilisateurs AInstanciateur,
                                                   const QString& ANomFichier, const QString& ADossier)
    : TObjetInterfacable(false), FInstanciateur(std::move(AInstanciateur)) {
    // A relative "profils.dat" with the folder "/srv/base" gives "/srv/base/profils.dat"; an
    // absolute name, or a relative one without a folder, is kept as given. An empty name leaves
    // FNomFichier empty, which makes Charger answer false.
    if (!ANomFichier.isEmpty())
        FNomFichier = QDir::isAbsolutePath(ANomFichier) || ADossier.isEmpty() ? ANomFichier
                                                                              : ADossier + u'/' + ANomFichier;
}

// Leaves the registry before dropping the pair, so that a lookup cannot return a manager whose
// bases are already gone.
TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() {
    Desenregistrer();
    Liberer();
}

void TGestionBaseUtilisateurs::Enregistrer() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionBaseUtilisateurs::IID,
                                                       static_cast<IGestionBaseUtilisateurs*>(this));
    FEnregistre = true;
}

void TGestionBaseUtilisateurs::Desenregistrer() {
    // Only a manager that registered itself may remove the entry: without this test, destroying an
    // unregistered one would take away the entry of another under the same identifier.
    if (!FEnregistre) return;
    FEnregistre = false;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
}

void TGestionBaseUtilisateurs::Instancier() {
    // Replacing a pair ends the old net base before the old in-memory base, through the pair's
    // move assignment. Pointers obtained earlier from GetBaseXi or GetNetBase are dangling
    // afterwards.
    FPaire = FInstanciateur(0);
    if (FPaire.NetBase)
        FPaire.NetBase->SetGestionResultatOuverture(
            Ref<IGestionResultatVerrouillageFichier>(Creer<TGestionnaireResultatVerrouillageFichierUTI>()));
}

void TGestionBaseUtilisateurs::Liberer() {
    if (FPaire.NetBase) {
        try {
            FPaire.NetBase->FermerFichier();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // the pair goes anyway
        }
    }
    // Also reached when closing the file failed, so the next ExigerPaire starts from a fresh pair.
    FPaire = TPaireBaseUtilisateurs();
}

TPaireBaseUtilisateurs TGestionBaseUtilisateurs::InstancierTemporaire() {
    // The caller owns this pair. It gets no lock judge, since that is set only by Instancier on
    // the managed pair.
    return FInstanciateur(1);
}

void TGestionBaseUtilisateurs::ExigerPaire() {
    if (!FPaire.NetBase) Instancier();
}

bool TGestionBaseUtilisateurs::LireFichier(const QString& AChemin,
                                           const TModeOuvertureFichierDynArray& AModes, QString& AMessage) {
    // Cleared first, so that a text found after the call belongs to this read and not to an
    // earlier one.
    AMessage.clear();
    ExigerPaire();
    try {
        Ref<IErreur> resultat;
        FPaire.NetBase->LireFichierBase(AChemin, AModes, resultat);
        return true;
    } catch (const EExceptionVerrouillageFichier& e) {
        // The lock's message is this function's answer.
        AMessage = e.Message();
    } catch (const Exception&) {
        // The message returned says the file cannot be read.
        AMessage =
            Format(LoadResString(GestionBaseUtilisateurs_RS_LectureImpossible), {NomSansChemin(AChemin)});
    }
    return false;
}

bool TGestionBaseUtilisateurs::Charger(bool AEnregistrer) {
    if (FNomFichier.isEmpty()) return false;
    ExigerPaire();
    TNetBaseUtilisateurs* net = FPaire.NetBase.get();
    QString message;
    bool ok = false;
    if (TFile::Exists(FNomFichier)) {
        TModeOuvertureFichierDynArray modes;
        if (net->LectureSeule) modes = {GOF_LectureEcriture, GOF_LectureSeule};
        ok = LireFichier(FNomFichier, modes, message);
    } else {
        TModeOuvertureFichierDynArray modes{GOF_LectureEcriture};
        if (!net->LectureSeule) modes.append(GOF_LectureSeule);
        try {
            Ref<IErreur> resultat;
            net->CreerBaseVide(FNomFichier, modes, resultat);
            ok = true;
        } catch (const EExceptionVerrouillageFichier& e) {
            // The lock's message is reported below.
            message = e.Message();
        } catch (const Exception&) {
            // The message reported below says the file cannot be read.
            message = Format(LoadResString(GestionBaseUtilisateurs_RS_LectureImpossible), {FNomFichier});
        }
    }
    if (!ok) {
        if (!message.isEmpty()) MessageSimple(true, message, QString(), 0, 0);
        return false;
    }
    // Reached only with a loaded or newly created base, so with AEnregistrer a false answer here
    // means a failed save, not a failed load.
    return AEnregistrer ? EnregistrerSiNecessaire() : true;
}

bool TGestionBaseUtilisateurs::EnregistrerSiNecessaire() {
    TNetBaseUtilisateurs* net = FPaire.NetBase.get();
    // Nothing loaded, nowhere to write, or nothing changed since the last write (a failed
    // write leaves the base modified).
    if (!net || !net->EstChargee() || net->GetChemin().isEmpty()) return true;
    // A remembered save error forces another try even if the base no longer counts as modified.
    // SignalerEchecEnregistrement never stores an empty reason, which is what makes this test
    // reliable.
    if (!net->EstBaseModifiee() && net->DerniereErreurEnregistrement().isEmpty()) return true;
    try {
        net->EcrireBase(nullptr, nullptr);
        net->OublierErreurEnregistrement();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The failed save is signalled on the base, which reports it.
        net->SignalerEchecEnregistrement(MessageDe(e));
        return false;
    }
}

bool TGestionBaseUtilisateurs::RemplacerFichier(const QString& AChemin) {
    // Starts from an empty pair with the old file closed; what was held in memory is dropped
    // without being saved.
    Liberer();
    Instancier();
    QString messageLecture;
    bool copie = LireFichier(AChemin, {GOF_LectureEcritureExclusive}, messageLecture);
    if (copie) {
        // The base read is written whole under the managed name, beside it then renamed
        // over it, so that a failure leaves the old file whole.
        try {
            // The image is built completely in memory first, so a conversion that raises does so
            // before the disk is touched.
            TMemoryStream memoire;
            FPaire.NetBase->EcrireDansFlux(&memoire, false);
            if (!TFichiersAnnexesNetBase::EcrireFichierParTemporaire(
                    FNomFichier,
                    QByteArrayView(static_cast<const char*>(memoire.Memory()), memoire.Size()))) {
                copie = false;
                messageLecture = Format(LoadResString(FichierReseau_RS_CreationImpossible), {FNomFichier});
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // The read's message is reported below.
            copie = false;
            messageLecture = MessageDe(e);
        }
    }
    // The pair is still bound to AChemin. It is dropped and the managed file loaded again even
    // when the copy failed, which brings the previous content back before the error is raised.
    Liberer();
    Instancier();
    const bool relu = Charger(false);
    // The copy's error goes first: it is the cause, and the reload's result matters only once the
    // copy succeeded.
    if (!copie) throw Exception(messageLecture);
    if (!relu) throw Exception(LoadResString(GestionBaseUtilisateurs_RS_RelectureRemplacement));
    return true;
}

void TGestionBaseUtilisateurs::EcrireFlux(TStream& AFlux, bool ASansUtilisateurs) {
    ExigerPaire();
    TNetBaseUtilisateurs* net = FPaire.NetBase.get();
    // A base never loaded nor read still has no tables: those of the version it writes.
    if (!net->NetProfilsServeur()) net->SetVersion(net->Version(), true);
    TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &AFlux, false);
    // The list names the tables to leave out; an empty one writes them all. The control block
    // follows on the same formatter, where LireFlux expects it.
    net->EcrireDansFormatter(&f, ASansUtilisateurs ? TablesUtilisateurs() : QStringList());
    net->EcrireControle(&f);
}

void TGestionBaseUtilisateurs::LireFlux(TStream& AFlux, bool ASansUtilisateurs) {
    ExigerPaire();
    AFlux.SetPosition(0);
    TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &AFlux, false);
    if (ASansUtilisateurs) {
        LireImage(*FPaire.NetBase, &f);
    } else {
        RemplacerDepuisFormateur(&f);
    }
    // Must come after the tables are in place: the block's count is compared with the profiles now
    // held by the managed base, and its states are applied to them by ident.
    FPaire.NetBase->LireControle(&f);
}

void TGestionBaseUtilisateurs::LireImage(TNetBaseUtilisateurs& ABase, IBinaryFormatter* AFormatter) {
    Ref<IErreur> resultat;
    ABase.LireDepuisFlux(AFormatter, nullptr, resultat);
    // A table that did not read whole leaves the copy short of users or rights: the
    // controller's stream is refused rather than taken in part.
    if (resultat) throw EExceptionDeserializationNetDonnee(Ref<IResultat>(resultat));
}

QStringList TGestionBaseUtilisateurs::TablesUtilisateurs() {
    // The same tags that InstancierNetTables gives its net tables. The server profiles' tag is
    // absent on purpose, and a new table holding user data would have to be added here.
    return {QString::fromUtf16(cTagVilmoth), QString::fromUtf16(cTagGroupeUtilisateurs),
            QString::fromUtf16(cTagUtilisateur), QString::fromUtf16(cTagAffectationUtilisateur)};
}

void TGestionBaseUtilisateurs::RemplacerDepuisFormateur(IBinaryFormatter* AFormatter) {
    ExigerPaire();
    TPaireBaseUtilisateurs temporaire = InstancierTemporaire();
    // An incomplete image raises here, before the managed base has changed.
    LireImage(*temporaire.NetBase, AFormatter);
    // The merge keeps only the rows marked as synchronised, and accounts read keep the
    // mark of an empty record: every row read is part of the copy.
    TXiVilmoth* comptes = temporaire.BaseXi->Vilmoth();
    // Accounts alone need this pass: the conversions of profiles, users, groups and assignments
    // set Synchronise themselves, while TNetVilmothUTI::DepuisNet leaves it alone.
    for (uint32_t n : comptes->ListeNumeros()) {
        TypeVilmoth v;
        comptes->LireArticle(n, v);
        v.Synchronise = true;
        comptes->ModifierArticleSansControle(n, v);
    }
    SynchroniserBaseUtilisateurs(*FPaire.BaseXi, *temporaire.BaseXi);
}

}  // namespace orv
