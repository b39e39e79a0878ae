/*
 * Makes the images that two orders ask for and puts them in one folder per day. The request first
 * makes the command run at the peer, if there is an interlocutor, then runs it here on base 0;
 * with the re-read option it loads base 0's image into a spare slot of the open bases and runs the
 * command on that copy. The command finds its base by number, picks a folder that accepts files
 * and writes the whole image in one go. Orders read from a peer have their folder and suffix
 * replaced by local values while they are read, before anything runs.
 */
#include "network/invocation/OrdresComparaisonBases.h"

#include <unistd.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <climits>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Format.h"
#include "foundation/types/BinaryFormatter.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "platform/CodePage.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"

namespace orv {

namespace {

// Falls back on the system's temporary folder when there is no process context or when it names no
// data folder, so the result can always be used as a parent.
QString DossierDonneesComparaison() {
    IContexteProcessus* contexte = ContexteProcessus();
    const QString donnees = contexte ? contexte->RepertoireDonnees() : QString();
    return donnees.isEmpty() ? platform::DossierTemporaire() : donnees;
}

// The day part ("yyyy-mm-dd") a folder ends with; empty when it ends otherwise.
QString JourDuDossier(const QString& ADossier) {
    // Only digits and hyphens are captured, so nothing taken from a peer's path can hold a
    // separator. "/x/2024-03-05/" gives "2024-03-05", while "/x/2024-03-05/old" gives nothing
    // because the day must come last.
    static const QRegularExpression jour(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})[/\\\\]*$"));
    const QRegularExpressionMatch m = jour.match(ADossier);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Where what a peer asks goes: the day the comparison was asked (today when the folder
// names none), under this program's comparison folder.
QString DossierRecu(const QString& ADossier) {
    QString jour = JourDuDossier(ADossier);
    if (jour.isEmpty()) jour = FormatDateTime(u"yyyy-mm-dd", Now());
    return TPath::Make(DossierComparaisonBases(), jour);
}

// The program's own temporary folder, readable by its user alone.
QString DossierTemporairePrive() {
    const QString dossier = TPath::Make(DossierDonneesComparaison(), u"temp");
    int erreur = 0;
    // The rights are set again after the creation because the folder may already exist with wider
    // ones, and because the process mask applies to the mode given at creation.
    if (!TDirectory::Exists(dossier))
        platform::SystemeFichiers::Courant().CreerDossier(dossier, 0700, erreur);
    platform::SystemeFichiers::Courant().ChangerPermissionsChemin(dossier, 0700, erreur);
    return dossier;
}

// ARecue: the command came from a peer, which asks for this program's own copy.
// The path a base's images are named after: its file's, else the one it was given.
QString CheminImage(TNetBase& ABase) {
    const QString fichier = ABase.GetCheminFichier();
    return fichier.isEmpty() ? ABase.GetChemin() : fichier;
}

// ARecue tells whether the command came from a peer. Only then does a source that has been set
// replace the list, and its answer is taken as it is; a base from the list must also be loaded,
// otherwise the number counts as not open.
TNetBase* BaseOuverte(int32_t ANumero, bool ARecue) {
    if (ARecue && SourceBasesComparaison()) return SourceBasesComparaison()(ANumero);
    auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().GetNetBase(ANumero));
    return base && base->EstChargee() ? base : nullptr;
}

}  // namespace

QString& DossierComparaisonBases() {
    static QString dossier;
    // Computed at the first call and again whenever the string is empty, so clearing it brings the
    // default folder back.
    if (dossier.isEmpty()) dossier = TPath::Make(DossierDonneesComparaison(), u"Comparaisons");
    return dossier;
}

std::function<TNetBase*(int32_t)>& SourceBasesComparaison() {
    static std::function<TNetBase*(int32_t)> source;
    return source;
}

QString NomFichierComparaison(const QString& ACheminBase, const QString& AHote, const QString& ASuffixe) {
    QString nom = ACheminBase;
    // The largest of the three positions is the last separator of whatever kind, or -1 when there
    // is none and the whole text is the name.
    const qsizetype separateur =
        std::max({nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'), nom.lastIndexOf(u':')});
    if (separateur >= 0) nom = nom.mid(separateur + 1);
    // The extension is cut after the folders, so a dot in a folder's name does no harm.
    // "/srv/v1.2/main.old.db" with host SRV and suffix MEMOIRE becomes "main.old_SRV_MEMOIRE.SAV".
    if (const qsizetype point = nom.lastIndexOf(u'.'); point >= 0) nom.truncate(point);
    return Format(u"%s_%s_%s.SAV", {nom, AHote, ASuffixe});
}

QString NomPosteLocal() {
    // The buffer starts zeroed and its last byte is kept from gethostname, so the text ends
    // properly even when a long name is cut.
    char nom[HOST_NAME_MAX + 1] = {};
    if (gethostname(nom, sizeof nom - 1) != 0) return {};
    return QString::fromLocal8Bit(nom);
}

// --- the request

TOrdreDemanderEnregistrementBaseClientEtServeur::TOrdreDemanderEnregistrementBaseClientEtServeur(
    const QString& ADossier, bool AAvecRelecture, IInterlocuteur* AInterlocuteur, TDateTime AMaintenant)
    : TRequeteReseau(AInterlocuteur),
      FDossier(TPath::Make(ADossier, FormatDateTime(u"yyyy-mm-dd", AMaintenant), true)),
      FAvecRelecture(AAvecRelecture) {}

void TOrdreDemanderEnregistrementBaseClientEtServeur::EcrireRequete(IFormatter* AFormatter,
                                                                    TypeClasseFormatSerialisation AFormat) {
    // The inherited part goes first; LireRequete must read the fields in this same order.
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteString(FDossier);
    AFormatter->WriteBoolean(FAvecRelecture);
}

void TOrdreDemanderEnregistrementBaseClientEtServeur::LireRequete(IFormatter* AFormatter,
                                                                  TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    QString dossier;
    AFormatter->ReadString(dossier);
    AFormatter->ReadBoolean(FAvecRelecture);
    // Only the day travels: the images go under this program's own folder.
    FDossier = DossierRecu(dossier);
}

Ref<IResultat> TOrdreDemanderEnregistrementBaseClientEtServeur::TraiterPour(
    const TExecutionOrdre& AExecution) {
    SetResultatTraiter({});
    // A client of the data server runs its orders with a caller; this one is the operator's.
    if (AExecution.Contexte)
        return Ref<IResultat>(Creer<TErreur>(LoadResString(ComparaisonBases_RS_OrigineRefusee)));
    {
        // The same command object serves both sides: sent with the interlocutor's default
        // behaviour, then run here. It carries number 0, so each side images its own base 0.
        TCommandeEnregistrerBaseClientEtServeur commande(FDossier, QString::fromUtf16(cSuffixeMemoire),
                                                         Interlocuteur(), 0);
        if (Interlocuteur()) commande.Executer(nullptr, 128);
        commande.Executer(TComportementLocal::Classe(), 0);
    }
    if (!FAvecRelecture) return {};
    auto* application = dynamic_cast<TApplicationCommuneKestrany*>(TInstanceApplicationKestrany::Instance());
    if (application) application->SignalerApplicationOccupee(true);
    // Declared before the guard that removes the temporary base, hence run after it: the
    // application stays marked busy until the copy is gone.
    const auto finOccupation = qScopeGuard([application] {
        if (application) application->SignalerApplicationOccupee(false);
    });
    TNetBase* base = BaseOuverte(0, false);
    if (!base) throw Exception(ComparaisonBases_RS_BaseAbsente, {int64_t(0)});
    TMemoryStream flux;
    TBinaryFormatterWithSize formatter(TEncoding::UTF8(), true, &flux, false);
    {
        TMemoryStream image;
        base->EcrireDansFlux(&image, false);
        formatter.WriteStream(image);
    }
    const QString chemin = CheminImage(*base);
    // The formatter wrote into this stream and now reads from it, so the position has to go back
    // to the start.
    flux.SetPosition(0);
    TListeNetBases& liste = ListeNetBasesGlobale();
    const int32_t courante = NumeroBaseCourante();
    const int32_t rang = liste.RangLibre();
    // The free slot becomes the current base while the copy is read; the former number is kept for
    // the guard below.
    SetNumeroBaseCourante(rang);
    // Set before the copy is created, so each later exit, by exception too, empties and frees the
    // slot and then restores the current number. The slot may still hold nothing at that point,
    // which the cast covers.
    const auto restaurer = qScopeGuard([&] {
        if (auto* copie = dynamic_cast<TNetBase*>(liste.GetNetBase(rang))) copie->ViderBase();
        liste.FreeNetBase(rang);
        SetNumeroBaseCourante(courante);
    });
    auto* copie = dynamic_cast<TNetBase*>(liste.Instancier(rang));
    if (!copie) throw Exception(ComparaisonBases_RS_BaseAbsente, {int64_t(rang)});
    // The copy's image is named after base 0.
    copie->ChangerChemin(chemin, true);
    Ref<IErreur> lecture;
    copie->LireDepuisFlux(&formatter, nullptr, lecture);
    // The command looks its base up by this slot's number in the list, so it has to finish before
    // the guard frees the slot.
    TCommandeEnregistrerBaseClientEtServeur commande(FDossier, QString::fromUtf16(cSuffixeFichier),
                                                     Interlocuteur(), rang);
    commande.Executer(TComportementLocal::Classe(), 0);
    return {};
}

// --- the command

TCommandeEnregistrerBaseClientEtServeur::TCommandeEnregistrerBaseClientEtServeur(
    const QString& ADossier, const QString& ASuffixe, IInterlocuteur* AInterlocuteur, int32_t ANumeroBase)
    : TCommandeReseau(AInterlocuteur), FDossier(ADossier), FSuffixe(ASuffixe), FNumeroBase(ANumeroBase) {}

void TCommandeEnregistrerBaseClientEtServeur::EcrireRequete(IFormatter* AFormatter,
                                                            TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(FNumeroBase);
    AFormatter->WriteString(FDossier);
    AFormatter->WriteString(FSuffixe);
}

void TCommandeEnregistrerBaseClientEtServeur::LireRequete(IFormatter* AFormatter,
                                                          TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    QString dossier;
    AFormatter->ReadLongInt(FNumeroBase);
    AFormatter->ReadString(dossier);
    AFormatter->ReadString(FSuffixe);
    // The suffix names a file: only the two kinds are written.
    if (FSuffixe != QString::fromUtf16(cSuffixeFichier)) FSuffixe = QString::fromUtf16(cSuffixeMemoire);
    // FRecue is set only here, so commands built by this process keep using the list of open
    // bases.
    FDossier = DossierRecu(dossier);
    FRecue = true;
}

// Tries a real creation instead of reading the rights. The call therefore touches the disk: it may
// create the folder, and it leaves it there. The host name in the test file's name keeps machines
// that share the folder from deleting each other's file.
bool TCommandeEnregistrerBaseClientEtServeur::DossierAccessible() const {
    if (FDossier.isEmpty()) return false;
    if (!TDirectory::Exists(FDossier) && !TDirectory::CreateDirectory(FDossier)) return false;
    const QString essai = TPath::Make(FDossier, Format(u"fichierTest_%s.txt", {NomPosteLocal()}), true);
    platform::FluxFichier fichier(essai);
    const bool cree = fichier.Ouvrir(QIODevice::WriteOnly | QIODevice::Truncate);
    fichier.close();
    // Also when the creation failed: nothing of the test may stay.
    TFile::Delete(essai);
    return cree;
}

QString TCommandeEnregistrerBaseClientEtServeur::DossierCible() const {
    return DossierAccessible() ? FDossier : DossierTemporairePrive();
}

Ref<IResultat> TCommandeEnregistrerBaseClientEtServeur::Traiter() {
    SetResultatTraiter({});
    TNetBase* base = BaseOuverte(FNumeroBase, FRecue);
    if (!base)
        return Ref<IResultat>(
            Creer<TErreur>(Format(LoadResString(ComparaisonBases_RS_BaseAbsente), {int64_t(FNumeroBase)})));
    // Host, base and suffix make up the name, so a second run on the same day replaces the earlier
    // image.
    const QString cible = TPath::Make(
        DossierCible(), NomFichierComparaison(CheminImage(*base), NomPosteLocal(), FSuffixe), true);
    // The option belongs to the base, not to this command. It is switched off afterwards only if
    // it was off before, on the error path as well.
    const bool sansIdentifiant = base->Option(onb_SansIdentifiant);
    base->ActiverOption(onb_SansIdentifiant);
    const auto retablir = qScopeGuard([&] {
        if (!sansIdentifiant) base->DesactiverOption(onb_SansIdentifiant);
    });
    try {
        // The image is complete in memory before the target is opened, so a base that fails to
        // write itself does not truncate an existing file. A short write counts as a failure.
        TMemoryStream image;
        base->EcrireDansFlux(&image, false);
        platform::FluxFichier fichier(cible);
        if (!fichier.Ouvrir(QIODevice::WriteOnly | QIODevice::Truncate) ||
            fichier.write(image.Memory(), qint64(image.Size())) != qint64(image.Size()))
            throw Exception(fichier.errorString());
    } catch (const Exception& e) {
        // The peer that asked gets the failure as its result.
        return Ref<IResultat>(Creer<TErreur>(e.Message()));
    }
    return {};
}

void DeclarerOrdresComparaisonBases() {
    for (const TClasse* c : {&TOrdreDemanderEnregistrementBaseClientEtServeur::ClassType(),
                             &TCommandeEnregistrerBaseClientEtServeur::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
}

}  // namespace orv
