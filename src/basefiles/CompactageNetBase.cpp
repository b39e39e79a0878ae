/*
 * Rewrites a base file through a conversion plug-in, and turns a failed opening into an exception
 * with a readable cause. Compacter picks the plug-in and hands it to ConvertirFichier, which reads
 * the whole file, converts it in memory, then writes the backup and the new image. Apart from
 * this, the lock handler stays silent while another opening mode remains; after the last one it
 * derives its message from the state of the file on disk.
 */
#include "basefiles/CompactageNetBase.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "persistance/FichiersCompagnons.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// Both failures of Compacter leave through here, so they share one title and differ by cause and
// text. Being noreturn, it lets Compacter end without a return value.
[[noreturn]] void Abandonner(TypeCauseAbandonLecture ACause, const QString& ATexte) {
    EExceptionAbandonLecture e(ACause, Ref<IResultat>(NouvelleErreur(ATexte)));
    e.SetTitre(LoadResString(CompactageNetBase_RS_OuvertureImpossible));
    throw e;
}

// Without application information the product name stays empty and the program's version
// default-built; the message is still produced.
QString TexteSansPlugin(const TypeVersion& AVersion) {
    QString produit;
    TypeVersion programme;
    if (Ref<IInformationApplication> info = InformationApplication()) {
        produit = info->NomProduitGenre();
        programme = info->GetVersion();
    }
    const QString avant = produit + u' ' + QString::number(AVersion.VersionMajeure());
    const QString maintenant = produit + u' ' + TypeVersion(programme, 4).EnChaine();
    return Format(LoadResString(NetBase_RS_CommandeSurConversion), {avant, maintenant});
}

}  // namespace

QString TCompactageNetBase::NomSauvegarde(const QString& AChemin) {
    // The base's name without its last extension, in its folder made absolute.
    const QString chemin = TPath::Make({}, AChemin, true);
    // Only the last extension goes: "a.b.c" gives "a.b_CMD.bak", then "a.b_CMD1.bak" if that name
    // is taken.
    const QString racine = TPath::Dossier(chemin) + TPath::NomSansDerniereExtension(chemin) + u"_CMD"_qs;
    for (int n = 0;; ++n) {
        const QString nom = racine + (n == 0 ? QString() : QString::number(n)) + u".bak"_qs;
        if (!TFile::Exists(nom)) return nom;
    }
}

bool TCompactageNetBase::ConvertirFichier(const platform::PluginConversion& APlugin, const QString& AChemin,
                                          IProgression* AProgression) {
    QByteArray image;
    int erreur = 0;
    // Read before the progress display is touched, so this early return has nothing to restore.
    if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(AChemin), image, erreur))
        return false;

    TypeOptionsProgression options = 0;
    if (AProgression) {
        // The caller's options are kept to be put back at the end. The gauge is indefinite because
        // Convertir is a single call that is given no progress object.
        options = AProgression->GetOptions();
        AProgression->SetOptions(optJaugeInfinie);
        AProgression->ChangerTexte(LoadResString(CompactageNetBase_RS_CompactageEnCours));
        AProgression->Afficher();
    }
    bool converti = false;
    try {
        // The && chain stops at the first false, so no backup is made for a failed conversion. If
        // only the last write fails, the backup stays, and a later attempt takes the next free
        // name.
        QByteArray resultat;
        // The former file is kept whole before anything replaces it; both go by temporary
        // file and rename, so a failure leaves each either as it was or whole.
        converti = APlugin.Convertir(image, resultat) &&
                   TFichiersAnnexesNetBase::EcrireFichierParTemporaire(NomSauvegarde(AChemin), image) &&
                   TFichiersAnnexesNetBase::EcrireFichierParTemporaire(AChemin, resultat);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A compaction that fails leaves the former file whole; the caller reports the false.
        converti = false;
    }
    if (AProgression) {
        AProgression->Masquer();
        AProgression->SetOptions(options);
    }
    return converti;
}

bool TCompactageNetBase::Compacter(const QString& AChemin, uint8_t ADrapeau, IProgression* AProgression,
                                   const TypeVersion& AVersion) {
    // "DllConvBase" names no further library: plug-ins come from their folder only.
    std::array<uint32_t, 4> version{};
    // Numbers the version lacks stay 0, so {7, 2} is passed as 7, 2, 0, 0; each one is cut to its
    // low eight bits.
    for (int i = 0; i < 4 && i < AVersion.Numeros.size(); ++i)
        version[size_t(i)] = uint8_t(AVersion.Numeros[i]);
    for (const QString& fichier : platform::ListerPluginsConversion(platform::DossierPluginsConversion())) {
        std::unique_ptr<platform::PluginConversion> plugin = platform::PluginConversion::Charger(fichier);
        // The first plug-in to pass these three tests decides the outcome: if its conversion
        // fails, the read is abandoned without trying the next one.
        if (!plugin || !plugin->VersionEstGeree(ADrapeau, version) || !plugin->PeutConvertir()) continue;
        if (!ConvertirFichier(*plugin, AChemin, AProgression))
            Abandonner(TypeCauseAbandonLecture::ErreurInconnue,
                       LoadResString(CompactageNetBase_RS_InstallationInsuffisante));
        return true;
    }
    Abandonner(TypeCauseAbandonLecture::CommandeSurConversion, TexteSansPlugin(AVersion));
}

// ---------------------------------------------------------------------------
// Lock results

QString TGestionnaireResultatVerrouillageFichierServeur::MessageVerrouillage(const QString& AChemin) {
    // Tested first, since a missing file has no permission bits to read.
    if (!TFile::Exists(AChemin)) return Format(LoadResString(ResultatVerrouillage_RS_SansDroits), {AChemin});
    // By its permission bits: the superuser may write anything, the file is still meant read-only.
    platform::EtatChemin etat;
    int erreur = 0;
    // 0200 is the owner's write bit: mode 0444 gives read-only, 0644 goes on to "in use". A state
    // that cannot be read also counts as read-only.
    if (!platform::SystemeFichiers::Courant().Etat(TPath::VersDisque(AChemin), etat, erreur) ||
        !(etat.Mode & 0200))
        return Format(LoadResString(ResultatVerrouillage_RS_LectureSeule), {AChemin});
    return Format(LoadResString(ResultatVerrouillage_RS_EnCoursUtilisation), {AChemin});
}

void TGestionnaireResultatVerrouillageFichierServeur::SignalerErreur(IFichierNetBase* AFichier,
                                                                     bool AAfficher) {
    const QString message = MessageVerrouillage(AFichier ? AFichier->GetNomFichierComplet() : QString());
    // MasquerErreur silences only the box; the exception below still carries the message.
    if (AAfficher && !MasquerErreur) MessageSimple(true, message, QString(), 0, 0);
    throw EExceptionVerrouillageFichier(Ref<IResultat>(NouvelleErreur(message)));
}

void TGestionnaireResultatVerrouillageFichierServeur::TraiterResultatVerrouillage(TNetBase* ABase,
                                                                                  int32_t AStatut,
                                                                                  IFichierNetBase* AFichier,
                                                                                  bool ADrapeau) {
    // SignalerErreur never returns, so the status counts only when there is no base or it is not
    // being created.
    if (ABase && (ABase->Option(onb_Creation) || ABase->Option(onb_CreationEnregistrerSous)))
        SignalerErreur(AFichier, ABase->Option(onb_CreationEnregistrerSous));
    if (AStatut == 3 && !ADrapeau) SignalerErreur(AFichier, false);
    throw EExceptionVerrouillageFichier();
}

void TGestionnaireResultatVerrouillageFichierServeur::EchecOuverture(TNetBase* ABase,
                                                                     TypeModeOuvertureFichier,
                                                                     IFichierNetBase* AFichier,
                                                                     TypeModeOuvertureFichier ASuivant) {
    // The next mode may still succeed.
    if (ASuivant != GOF_Aucun) return;
    // With status 3 and the flag off, one of the two SignalerErreur calls is always taken, so the
    // exception raised from here carries a message.
    TraiterResultatVerrouillage(ABase, 3, AFichier, false);
}

}  // namespace orv
