/*
 * Takes in a whole base pushed by a client, puts it in place of the served one and applies the
 * external files that follow it in the same stream. Exploiter drives the sequence: permission
 * check, reading of the base, external-file batch, then BaseRemplacee, where the OV class saves
 * the base and refreshes its skeleton. Base and batch come one after the other from a single
 * stream, so their reading order is fixed. The reading helpers raise on truncated data; Commit and
 * Exploiter stop those exceptions and let std::bad_alloc through.
 */
#include "basefiles/ReceptionNetBaseOV.h"

#include <QtEndian>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/GenresUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/ends/Serveur.h"
#include "network/tcp/CommunicationIp.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/TraceSimple.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

void TracerReception(const QString& ATexte) {
    TTraceSimple::Tracer_2(TCommunicationIp::cNomTraceDebug, ATexte);
}

// The remaining size is tested first, so a truncated batch raises instead of yielding 0, which
// would pass for an empty list or for kind 0.
uint32_t LireCardinalReception(TBinaryFormatter& AFormatter) {
    uint32_t v = 0;
    if (AFormatter.GetStream()->Reste() < 4 || AFormatter.ReadCardinal(v) < 0)
        throw EReadError(QStringLiteral("fichiers externes"));
    return v;
}

QString LireChaineReception(TBinaryFormatter& AFormatter) {
    QString s;
    if (AFormatter.ReadString(s) < 0) throw EReadError(QStringLiteral("fichiers externes"));
    return s;
}

// A 32-bit size then the bytes, bounded by what remains.
QByteArray LireFluxReception(TStream* AFlux) {
    uint32_t taille = 0;
    if (AFlux->Reste() < 4 || AFlux->Read(&taille, 4) != 4) throw EReadError(QStringLiteral("flux"));
    taille = qFromLittleEndian(taille);
    // The bound is checked before the buffer is allocated: a declared size of 4000000000 with 10
    // bytes left raises without reserving memory.
    if (int64_t(taille) > AFlux->Reste()) throw EReadError(QStringLiteral("flux"));
    QByteArray o(qsizetype(taille), '\0');
    if (AFlux->Read(o.data(), taille) != int64_t(taille)) throw EReadError(QStringLiteral("flux"));
    return o;
}

Ref<IServeur> ServeurDeReception() {
    return Supports<IServeur>(TSingletonDictionnaireExtensions::GetExtension(IServeur::IID));
}

}  // namespace

// ---------------------------------------------------------------------------

int32_t TGestionTransactionnelFichierExterneServeur::Commit(TStream* AFlux) {
    // DossierDuGenre, when set, replaces the table's folders entirely. With neither of them the
    // result is empty and the entry is skipped.
    const auto dossier = [this](uint32_t AGenre) {
        if (DossierDuGenre) return DossierDuGenre(AGenre);
        return FFichiersExternes ? FFichiersExternes->RepertoireRacine(AGenre) : QString();
    };
    // The formatter and LireFluxReception both advance AFlux, so fields must be read in exactly
    // the order the sender wrote them.
    TBinaryFormatterWithSize f(TEncoding::UTF8(), true, AFlux);
    int32_t nombre = 0;
    try {
        const uint32_t suppressions = LireCardinalReception(f);
        // Deletions run before creations: a path present in both lists is freed first, so that
        // CreerNouveau can then make it again. This is how a batch replaces a file.
        for (uint32_t i = 0; i < suppressions; ++i) {
            const uint32_t genre = LireCardinalReception(f);
            const QString relatif = LireChaineReception(f);
            const QString racine = dossier(genre);
            if (racine.isEmpty()) continue;
            // An empty path means the entry was refused. Both its fields are already consumed, so
            // the loop can go on with the next one.
            const QString chemin = TPath::MakeConfine(racine, relatif);
            if (!chemin.isEmpty() && TFile::Exists(chemin) && TFile::Delete(chemin)) ++nombre;
        }
        const uint32_t creations = LireCardinalReception(f);
        for (uint32_t i = 0; i < creations; ++i) {
            const uint32_t genre = LireCardinalReception(f);
            const QString relatif = LireChaineReception(f);
            // The content is read before the kind and path are judged. Skipping an entry earlier
            // would leave its bytes in the stream, to be taken for the next entry's kind.
            const QByteArray contenu = LireFluxReception(AFlux);
            const QString racine = dossier(genre);
            if (racine.isEmpty()) continue;
            const QString chemin = TPath::MakeConfine(racine, relatif);
            if (chemin.isEmpty()) continue;
            const QString parent = TPath::Dossier(chemin);
            if (!TDirectory::Exists(parent) && !TDirectory::CreateDirectory(parent))
                throw EResultat(NouveauResultat<TResultatFichierExterne>(
                    TypeCompteRenduActionFichierExterne::CRFEX_ErreurCreationRepertoire, parent));
            // A file already there is kept: the received one is not written (made only when
            // the name is free, so a file that cannot be looked at is never emptied either).
            platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
            const QString disque = TPath::VersDisque(chemin);
            int erreur = 0;
            const int fd = systeme.CreerNouveau(disque, platform::cDroitsFichierPrive, erreur);
            if (fd < 0) continue;
            const bool ecrit = systeme.Ecrire(fd, contenu.constData(), contenu.size()) == contenu.size();
            // Fermer comes first in the test so that the descriptor is closed even after a short
            // write. A file counts only when both succeed; otherwise it is removed, since a
            // partial file would hold the name and block a later reception.
            if (systeme.Fermer(fd) && ecrit)
                ++nombre;
            else
                systeme.Supprimer(disque, erreur);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Removing stale received files is best effort; the count says what went.
    }
    // Files deleted plus files created; skipped entries do not count. Changes made before an error
    // are kept, not rolled back.
    return nombre;
}

// ---------------------------------------------------------------------------

bool ConnexionAdministrateurEnModification(int32_t AIdentClient) {
    // The connection must be known and in modification before the users base is consulted.
    const std::optional<TypeClientIP> client = ClientDeConnexion(AIdentClient);
    if (!client || client->Statut != AutoriseModif) return false;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n =
        base && client->IdentUtilisateur ? base->Utilisateurs()->NumeroParIdent(client->IdentUtilisateur) : 0;
    // The number is also 0 when there is no users base or no user on the connection, so this
    // return protects the uses of base below.
    if (n == 0) return false;
    if (base->Utilisateurs()->GetPointeurArticleExistant(n)->GenreUtilisateur == GU_SuperUtilisateur)
        return true;
    // Other users are judged by their group in the profile in service. The test on the returned
    // value comes first, so that groupe is not examined when no group was read.
    TypeGroupeUtilisateurs groupe;
    return base->Affectations()->LireGroupeUtilisateur(n, GetNumeroProfilServeurEnService(), groupe) != 0 &&
           groupe.Autorisations == GA_Admin;
}

// The defaults look up the open base and the registered server at each call, so the object may be
// built before either exists.
TGestionExploitationFluxNetBase::TGestionExploitationFluxNetBase()
    : BaseCourante([]() -> TNetBase* { return GetNetBaseOV(); }),
      Autorise(ConnexionAdministrateurEnModification),
      Deconnecter([](int32_t AIdentClient, uint8_t ACause) {
          if (Ref<IServeur> serveur = ServeurDeReception()) serveur->DeconnecterClient(AIdentClient, ACause);
      }) {}

bool TGestionExploitationFluxNetBase::EstGere(TInfosFlux* AInfos, bool AReception) {
    return AReception && dynamic_cast<TInfosExploitationFluxNetBase*>(AInfos);
}

void TGestionExploitationFluxNetBase::Exploiter(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux) {
    auto* infos = dynamic_cast<TInfosExploitationFluxNetBase*>(AInfos);
    TNetBase* base = BaseCourante ? BaseCourante() : nullptr;
    // Nothing has been read from the stream at this point, and the served base is untouched.
    if (!infos || !base || !AFlux) return;
    // Replacing the served base is an administrator's act, checked on the connection that sent it.
    if (!Autorise || !Autorise(AIdentClient)) {
        TracerReception(LoadResString(ReceptionNetBaseOV_RS_BaseRefusee) + QString::number(AIdentClient));
        return;
    }
    try {
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true, AFlux);
        Ref<IErreur> resultat;
        base->LireDepuisFlux(&f, nullptr, resultat);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The base may have been partly overwritten by the failed reading. The steps below are
        // guarded separately, so that a failure in one does not prevent the next.
        TracerReception(LoadResString(ReceptionNetBaseOV_RS_BaseEnErreur) + QString::number(AIdentClient));
        try {
            if (Deconnecter) Deconnecter(AIdentClient, cCauseDeconnexionBaseRecue);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // A client that cannot be dropped must not keep the served base from coming back below.
        }
        // The served base again, as its file holds it.
        try {
            // The option stays on through both the reset and the rereading, and is cleared in its
            // own block so that a failed rereading does not leave it set.
            base->ActiverOption(onb_LectureDeFlux);
            base->InitialiserApresChargement();
            base->Relire(nullptr);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The served base stays as its file holds it; the refusal is already reported.
        }
        try {
            base->DesactiverOption(onb_LectureDeFlux);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // Clearing a read option cannot change what the refusal reported.
        }
        // Leaving here skips the external files and BaseRemplacee, which would otherwise save the
        // base after a failed reading.
        return;
    }
    if (infos->AvecFichiersExternes) {
        auto* baseOV = dynamic_cast<TBaseXiOV*>(base->BaseXi());
        TXiFichierExterne* table = baseOV ? baseOV->Objet<TXiFichierExterne>() : nullptr;
        if (table) {
            try {
                TMemoryStream fichiers;
                // The batch is copied into a stream of its own, so Commit cannot read past the
                // size announced for it.
                const QByteArray octets = LireFluxReception(AFlux);
                fichiers.Charger(octets);
                TGestionTransactionnelFichierExterneServeur(baseOV, table).Commit(&fichiers);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // A failed batch does not undo the replacement: the base already read is still
                // handed to BaseRemplacee.
                TracerReception(LoadResString(ReceptionNetBaseOV_RS_ErreurFichiersExternes) +
                                QString::number(AIdentClient));
            }
        }
    }
    BaseRemplacee(base, AIdentClient);
}

void TGestionExploitationFluxNetBase::ApresExploitation(int32_t, TInfosFlux*) {
    if (Ref<INetEnvoiPartiel> envoi =
            Supports<INetEnvoiPartiel>(TSingletonDictionnaireExtensions::GetExtension(INetEnvoiPartiel::IID)))
        envoi->SetEnvoiPartiel(true);
}

void TGestionExploitationFluxNetBaseOV::BaseRemplacee(TNetBase* ABase, int32_t AIdentClient) {
    // Saving comes before the skeleton's refresh because the skeleton is rebuilt from the file.
    // Without Enregistrer, a failed write is swallowed and the refresh still runs.
    if (Enregistrer) {
        Enregistrer(ABase, AIdentClient);
    } else {
        try {
            ABase->EcrireBase(nullptr, nullptr);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The base stays modified: its next save writes it.
        }
    }
    // The skeleton's manager builds it again from the file just written.
    if (const Ref<IGestionSqueletteNetBase>& squelette = ABase->GetGestionSquelette())
        squelette->RafraichirSquelette(ABase);
}

}  // namespace orv
