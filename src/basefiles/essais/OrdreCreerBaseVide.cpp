#include "basefiles/essais/OrdreCreerBaseVide.h"

#include "basefiles/OrdresNetBase.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/GenresUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/ends/Serveur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "persistance/ListeBases.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

QString& DossierBaseVideTests() {
    static QString dossier;
    return dossier;
}

// The path written first, then the base file image as a sized stream; kept until the
// program ends.
TMemoryStream& CacheBaseVideTests() {
    static TMemoryStream cache;
    return cache;
}

// A logged-in connection whose user is of the supervisor's kind.
bool ConnexionSuperviseurBaseVide(int32_t AIdentConnexion) {
    const std::optional<TypeClientIP> client = ClientDeConnexion(AIdentConnexion);
    if (!client || client->Statut == NonAutorise) return false;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n =
        base && client->IdentUtilisateur ? base->Utilisateurs()->NumeroParIdent(client->IdentUtilisateur) : 0;
    return n != 0 &&
           base->Utilisateurs()->GetPointeurArticleExistant(n)->GenreUtilisateur == GU_SuperUtilisateur;
}

// The caller's number in the users table, read from the order's context before the base
// is replaced.
uint32_t NumeroUtilisateurBaseVide(const TypeAppelant& AAppelant) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return base && AAppelant.Ident ? base->Utilisateurs()->NumeroParIdent(AAppelant.Ident) : 0;
}

}  // namespace

void TOrdreCreerBaseVide::SetDossierBaseTests(const QString& ADossier) {
    DossierBaseVideTests() = ADossier;
}

QString TOrdreCreerBaseVide::CheminBaseTests() {
    QString dossier = DossierBaseVideTests();
    if (dossier.isEmpty())
        if (IContexteProcessus* contexte = ContexteProcessus()) dossier = contexte->RepertoireDonnees();
    if (dossier.isEmpty()) dossier = DossierApplication();
    return TPath::Make(dossier, QString::fromUtf16(cNomBaseVideTests));
}

void TOrdreCreerBaseVide::OublierCache() {
    CacheBaseVideTests().Clear();
}

Ref<IResultat> TOrdreCreerBaseVide::TraiterPour(const TExecutionOrdre& AExecution) {
    SetResultatTraiter({});
    if (!ConnexionSuperviseurBaseVide(int32_t(IdentConnexion)))
        throw Exception(LoadResString(OrdreCreerBaseVide_RS_SuperviseurSeul));
    // Other numbers hold the server's own temporary copies.
    if (NumeroBase != 0) throw Exception(OrdresNetBase_RS_BaseRefusee, {NumeroBase});
    const uint32_t utilisateur = NumeroUtilisateurBaseVide(AExecution.ContexteRequis().Appelant);
    const QString chemin = CheminBaseTests();
    TListeNetBases& liste = ListeNetBasesGlobale();
    TMemoryStream& cache = CacheBaseVideTests();

    // The base of that number is unloaded and freed (the step the server opened for this
    // request ends with it); a new one takes its place, opens its own step, which the
    // server ends after the answer, and keeps the old one's command writing.
    bool ecritureCommandes = false;
    const auto remplacer = [&]() -> TNetBase* {
        if (auto* ancienne = dynamic_cast<TNetBase*>(liste.GetNetBase(NumeroBase))) {
            ecritureCommandes = ancienne->GetEcritureCommandes();
            if (ancienne->EstChargee()) ancienne->Decharger();
            ancienne->TerminerTraitement();
        }
        auto* nouvelle = dynamic_cast<TNetBase*>(liste.Instancier(NumeroBase));
        if (!nouvelle) throw Exception(OrdresNetBase_RS_BaseRefusee, {NumeroBase});
        return nouvelle;
    };
    TNetBase* base = nullptr;
    if (AvecCache && cache.Size() > 0) {
        auto* ouverte = dynamic_cast<TNetBase*>(liste.GetNetBase(NumeroBase));
        if (!ouverte || !ouverte->EstChargee() || ouverte->GetCheminFichier() != chemin)
            throw EExceptionArretServeurNecessaire(LoadResString(OrdreCreerBaseVide_RS_CacheEcrase));
        cache.SetPosition(0);
        TBinaryFormatter f(TEncoding::UTF8(), true, &cache, false);
        QString cheminCache;
        f.ReadString(cheminCache);
        TMemoryStream image;
        f.ReadStream(image);
        base = remplacer();
        // The file takes the image back, so that what the last tests wrote is gone, and the
        // base is read from it.
        platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
        int erreur = 0;
        const int fd = systeme.Creer(TPath::VersDisque(cheminCache), platform::cDroitsFichierPrive, erreur);
        bool ecrit = fd >= 0 && systeme.Ecrire(fd, image.Memory(), image.Size()) == image.Size();
        if (fd >= 0) ecrit = systeme.Fermer(fd) && ecrit;
        if (!ecrit) throw EExceptionArretServeurNecessaire(LoadResString(OrdreCreerBaseVide_RS_CacheEcrase));
        Ref<IErreur> resultat;
        base->LireFichierBase(cheminCache, {}, resultat, nullptr, utilisateur, 0);
    } else {
        base = remplacer();
        int erreur = 0;
        platform::SystemeFichiers::Courant().Supprimer(TPath::VersDisque(chemin), erreur);
        const Ref<TSupParametrageCreationBase> parametrage =
            Parametrage ? Parametrage
                        : Ref<TSupParametrageCreationBase>(::orv::Creer<TSupParametrageCreationBase>());
        Ref<IErreur> resultat;
        base->CreerBaseVide(chemin, {}, resultat, nullptr, utilisateur, 0, nullptr,
                            [&parametrage](TNetBase* ANetBase) {
                                if (auto* ov = dynamic_cast<TNetBaseOV*>(ANetBase))
                                    Appliquer(parametrage.get(), ov);
                            });
        // Reading the new file back completes the time block from its own grid: the
        // parameters are set again on the loaded base, and the file written with them.
        if (auto* ov = dynamic_cast<TNetBaseOV*>(base)) Appliquer(parametrage.get(), ov);
        base->EcrireBase(nullptr, nullptr);
        if (AvecCache) {
            // The file as just written is the image the next tests start from.
            QByteArray octets;
            int erreur = 0;
            if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(base->GetCheminFichier()),
                                                               octets, erreur))
                throw Exception(platform::TexteErreurSysteme(erreur));
            TMemoryStream image;
            image.Charger(octets);
            cache.Clear();
            TBinaryFormatter f(TEncoding::UTF8(), true, &cache, false);
            f.WriteString(base->GetCheminFichier());
            f.WriteStream(image);
        }
    }
    base->SetEcritureCommandes(ecritureCommandes);
    base->CommencerTraitement();
    if (const Ref<IServeur> serveur = ExtensionEnregistree<IServeur>())
        serveur->DefinirBaseDemandee(int32_t(IdentConnexion), GBD_BasePubliee,
                                     QString::fromUtf16(cBaseDemandeeTests));
    return {};
}

void TOrdreCreerBaseVide::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(NumeroBase);
    AFormatter->WriteBoolean(AvecCache);
    AFormatter->WriteObject(Parametrage ? static_cast<IParametrageCreationBase*>(Parametrage.get()) : nullptr,
                            TFSComplet::Format());
}

void TOrdreCreerBaseVide::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(NumeroBase);
    AFormatter->ReadBoolean(AvecCache);
    const Ref<IInterface> lu =
        AFormatter->ReadObject(TFSComplet::Format(), &TSupParametrageCreationBase::ClassType());
    Parametrage = Ref<TSupParametrageCreationBase>(dynamic_cast<TSupParametrageCreationBase*>(lu.get()));
}

void DeclarerOrdreCreerBaseVide() {
    for (const TClasse* c : {&TOrdreCreerBaseVide::ClassType(), &TSupParametrageCreationBase::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
}

}  // namespace orv
