/*
 * Carries a user's settings file between client and server, in both directions. The description
 * names the user and the kind of base; CheminFichierParametresUtilisateur turns it into a path,
 * and FAutorisation then decides for the connection. Produire sends the file behind a 4-byte
 * length, and Exploiter replaces the file with what was received. A refused read looks like an
 * absent file, while a refused write raises.
 */
#include "basefiles/FluxParametresUtilisateur.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/services/GestionModeExclusif.h"
#include "persistance/ListeBases.h"
#include "platform/Fichiers.h"

namespace orv {

// The inherited Serialiser is not called, nor is its counterpart in Deserialiser: the body is
// these five fields alone, and both methods must keep the same order.
void TInfosFluxParametresUtilisateur::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteByte(GenreUtilisateur);
    AFormatter->WriteCardinal(NumeroUtilisateur);
    AFormatter->WriteCardinal(NumeroAutreGenre);
    AFormatter->WriteCardinal(uint32_t(GenreBase));
    AFormatter->WriteString(IdentifiantBaseDemandee);
}

void TInfosFluxParametresUtilisateur::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    // Read as a plain 32-bit number, so that the range is checked before the value becomes a
    // TypeGenreBaseDemandee.
    uint32_t genreBase = 0;
    AFormatter->ReadByte(GenreUtilisateur);
    AFormatter->ReadCardinal(NumeroUtilisateur);
    AFormatter->ReadCardinal(NumeroAutreGenre);
    AFormatter->ReadCardinal(genreBase);
    AFormatter->ReadString(IdentifiantBaseDemandee);
    // An unknown kind of base names no file.
    GenreBase = genreBase <= GBD_BaseSauvegarde ? TypeGenreBaseDemandee(genreBase) : GBD_Nul;
}

QString TInfosFluxParametresUtilisateur::LibelleTransfert() const {
    return LoadResString(FluxParametresUtilisateur_RS_Libelle);
}

// An empty AAutorisation is replaced by AutoriseParDefaut, so that Produire and Exploiter can call
// FAutorisation without testing it.
TGestionFluxParametresUtilisateur::TGestionFluxParametresUtilisateur(TAutorisation AAutorisation)
    : FAutorisation(AAutorisation ? std::move(AAutorisation) : TAutorisation(&AutoriseParDefaut)) {
    // Descriptions of this kind arrive from clients once the server handles them.
    static const bool declaree =
        (DeclarerClassesSerialisables({&TInfosFluxParametresUtilisateur::ClassType()}), true);
    (void)declaree;
}

// Answers whether a path could be formed; AExiste tells apart a file not yet there, which
// Exploiter may create. No right is checked here: the callers do it.
bool TGestionFluxParametresUtilisateur::CheminFichierParametresUtilisateur(
    const TInfosFluxParametresUtilisateur& AInfos, QString& ACheminBase, QString& ACheminFichier,
    bool& AExiste) {
    ACheminBase.clear();
    ACheminFichier.clear();
    AExiste = false;
    // The previous year's bases need a locator this server does not have.
    if (AInfos.GenreBase == GBD_BasePubliee) ACheminBase = CheminDeNetBase(0);
    if (ACheminBase.isEmpty()) return false;
    // NumeroFichier is also the number the callers give to FAutorisation, so the right is asked
    // for the same file that is read or written.
    ACheminFichier = NomFichierUtilisateur(ACheminBase, AInfos.GenreUtilisateur, AInfos.NumeroFichier());
    AExiste = TFile::Exists(ACheminFichier);
    return true;
}

bool TGestionFluxParametresUtilisateur::AutoriseParDefaut(int32_t AIdentClient, uint8_t AGenre,
                                                          uint32_t ANumero) {
    // A connection without a known caller is refused.
    const std::optional<TypeAppelant> appelant = AppelantDeConnexion(AIdentClient);
    return appelant && AutorisePour(*appelant, AGenre, ANumero);
}

bool TGestionFluxParametresUtilisateur::AutorisePour(const TypeAppelant& AAppelant, uint8_t AGenre,
                                                     uint32_t ANumero) {
    const uint32_t ident = AAppelant.Ident;
    // A caller reaches its own settings without the user base being consulted: ident 7 passes here
    // for kind 0 and number 7. For number 9, or another kind, it must administer the planning in
    // service. Ident 0 fails both ways, even for number 0.
    if (AGenre == 0 && ident != 0 && ident == ANumero) return true;
    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
    if (!utilisateurs || ident == 0) return false;
    return UtilisateurAdministrePlanningEnService(utilisateurs->Utilisateurs()->NumeroParIdent(ident));
}

bool TGestionFluxParametresUtilisateur::EstGere(TInfosFlux* AInfos, bool) {
    return dynamic_cast<TInfosFluxParametresUtilisateur*>(AInfos) != nullptr;
}

void TGestionFluxParametresUtilisateur::Produire(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux,
                                                 Ref<TInfosFlux>& AInfosProduit) {
    AInfosProduit = nullptr;
    const auto* infos = dynamic_cast<TInfosFluxParametresUtilisateur*>(AInfos);
    QByteArray octets;
    bool lu = false;
    try {
        QString base, fichier;
        bool existe = false;
        // The order matters: infos is tested before it is dereferenced, and the right is asked
        // only for a file that exists.
        if (infos && CheminFichierParametresUtilisateur(*infos, base, fichier, existe) && existe &&
            FAutorisation(AIdentClient, infos->GenreUtilisateur, infos->NumeroFichier())) {
            int erreur = 0;
            lu = platform::SystemeFichiers::Courant().LireTout(fichier, octets, erreur) &&
                 octets.size() <= int64_t(INT32_MAX);
        }
    } catch (const std::bad_alloc&) {
        // Must stay ahead of the next handler, which would catch it as well and pass a lack of
        // memory off as absent settings.
        throw;
    } catch (const std::exception&) {
        // Unreadable settings are written as absent; the base itself is unaffected.
        lu = false;
    }
    // An empty file gives 0 as well, so the receiver cannot tell it from an absent, refused or
    // oversized one.
    const uint32_t taille = lu ? uint32_t(octets.size()) : 0;
    // Lowest byte first, whatever the machine's own order: 300 bytes give 44, 1, 0, 0.
    const uint8_t entete[4] = {uint8_t(taille), uint8_t(taille >> 8), uint8_t(taille >> 16),
                               uint8_t(taille >> 24)};
    AFlux->WriteBuffer(entete, 4);
    if (taille) AFlux->WriteBuffer(octets.constData(), taille);
}

void TGestionFluxParametresUtilisateur::Exploiter(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux) {
    const auto* infos = dynamic_cast<TInfosFluxParametresUtilisateur*>(AInfos);
    QString base, fichier;
    bool existe = false;
    if (!infos || !CheminFichierParametresUtilisateur(*infos, base, fichier, existe)) return;
    // Settings are not created beside a base that is no longer on the disk; the request is dropped
    // without an error.
    if (!TFile::Exists(base)) return;
    if (!FAutorisation(AIdentClient, infos->GenreUtilisateur, infos->NumeroFichier()))
        throw Exception(FluxParametresUtilisateur_RS_AccesRefuse);

    QByteArray octets(qsizetype(AFlux->Size()), Qt::Uninitialized);
    // The buffer is sized for the whole stream, so reading must start at 0 wherever the position
    // was left. The content is taken bare, without the length that Produire puts in front.
    AFlux->SetPosition(0);
    AFlux->ReadBuffer(octets.data(), octets.size());
    const QString dossier = TPath::Dossier(fichier);
    int erreur = 0;
    // The folder comes first, as the write needs it; a failure of either raises the same error,
    // naming the file.
    if ((!dossier.isEmpty() && !TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier)) ||
        !platform::SystemeFichiers::Courant().EcrireEnRemplacant(fichier, octets.constData(), octets.size(),
                                                                 platform::cDroitsFichierPrive, erreur))
        throw Exception(FluxParametresUtilisateur_RS_EcritureImpossible, {fichier});
}

void TGestionFluxParametresUtilisateur::ApresProduction(int32_t AIdentClient, TInfosFlux*) {
    Ref<IManipulationEtatModeExclusif> etat;
    // When no state object is obtained the call is skipped, and the transfer is not failed for it.
    if (EssayerManipulationEtatModeExclusif(etat)) etat->ModifierEtatClient(0, 3, AIdentClient);
}

}  // namespace orv
