#include "services/documents/ServicePhoto.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "platform/CodePage.h"
#include "services/documents/FichiersDocuments.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServicePhoto::TServicePhoto(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FPhotos(ABaseOV->ObjetRequis<TXiPhoto>()),
      FEleves(ABaseOV->ObjetRequis<TXiEleve>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationRessourceEleve>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FFichiers(ABaseOV->ObjetRequis<TXiFichierExterne>()) {}

void TServicePhoto::DeclarerProxies() {
    if (!Liste()->ProxyRecense(IServicePhoto::IID))
        EnregistrerProxy(IServicePhoto::IID, NouveauProxyAuto<IServicePhoto>(), 4);
    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServicePhotoServeur>();
    for (const char16_t* m : {u"LirePhoto", u"LireToutesPhotosEleveDeGroupe",
                              u"LireToutesPhotosEleveDeClasse", u"FiltrerTableauRessourceAvecPhoto"})
        DefinirOptionsMethode(serveur.get(), QString::fromUtf16(m), 12);
    EnregistrerProxy(IServicePhotoServeur::IID, serveur, 4);
}

void TServicePhoto::Creer(TNumero<TXiEleve> ANumeroEleve, const QString& APathOriginalSurClient,
                          TFluxSerialisable* AStream, TNumero<TXiPhoto>& ANumeroCree) {
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        FEleves->VerifierArticle(ANumeroEleve, false);
        // Refused before anything is written when the name is not one plain part.
        const QString chemin = FPhotos->CheminRelatifPhoto(ANumeroEleve, APathOriginalSurClient);
        const uint32_t fichier = f.Creer(chemin, GFEX_Photo, AStream);
        TypePhoto photo;
        FPhotos->InitialiserArticle(&photo);
        photo.NumeroEleve = ANumeroEleve;
        photo.NumeroFichierExterne = fichier;
        photo.PathOriginalSurClient = APathOriginalSurClient;
        ANumeroCree = FPhotos->AjouterArticle(photo);
    });
}

void TServicePhoto::Modifier(TNumero<TXiPhoto> ANumeroPhoto, const QString& APathOriginalSurClient,
                             TFluxSerialisable* AStream) {
    if (!ANumeroPhoto || !FPhotos->GetPointeurArticle(ANumeroPhoto, TModeArticleAbsent::Nul)) return;
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        TypePhoto photo = LigneExistante(FPhotos, ANumeroPhoto);
        f.Renommer(photo.NumeroFichierExterne,
                   FPhotos->CheminRelatifPhoto(photo.NumeroEleve, APathOriginalSurClient));
        f.Modifier(photo.NumeroFichierExterne, AStream);
        photo.PathOriginalSurClient = APathOriginalSurClient;
        FPhotos->ModifierArticle(ANumeroPhoto, photo);
    });
}

void TServicePhoto::Retoucher(TNumero<TXiPhoto> ANumeroPhoto, TFluxSerialisable* AStream) {
    if (!ANumeroPhoto || !FPhotos->GetPointeurArticle(ANumeroPhoto, TModeArticleAbsent::Nul)) return;
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        f.Modifier(LigneExistante(FPhotos, ANumeroPhoto).NumeroFichierExterne, AStream);
    });
}

Ref<IResultat> TServicePhoto::SupprimerTableau(const TTableauNumeros<TXiPhoto>& ATableauPhoto,
                                               TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FPhotos, ATableauPhoto, AOption, [&](uint32_t n) {
        DansTransactionFichiers(*this, [&](TFichierDocument& f) {
            const uint32_t fichier = LigneExistante(FPhotos, n).NumeroFichierExterne;
            FPhotos->SupprimerArticle(n);
            FFichiers->VerifierArticle(fichier, false);
            f.Supprimer(fichier);
        });
    });
}

void TServicePhoto::LirePhoto(TNumero<TXiEleve> ANumeroEleve, TFluxSerialisable*& AStream) {
    AStream = nullptr;
    const uint32_t photo = FPhotos->ChercherPhotoDeEleve(ANumeroEleve);
    if (!photo) return;
    TFluxSerialisable* lu = nullptr;
    Possede<TFluxSerialisable> flux;
    try {
        Local<IServiceFichierExterne>()->GetStreamFichier(LigneExistante(FPhotos, photo).NumeroFichierExterne,
                                                          lu);
        flux.reset(lu);
    } catch (const Exception&) {
        // A file missing or damaged behind the base reads as an empty photo: the caller
        // shows none, and a bundle leaves the student out.
        flux.reset(lu);
        flux.reset();
    }
    if (!flux) flux = CreerPossede<TFluxSerialisable>(false);
    flux->Flux().SetPosition(0);
    AStream = flux.release();
}

void TServicePhoto::LirePhotosUneAUne(const TypeEnsembleCardinal& AEleves, TMemoryStream& ASortie) {
    const auto ecriture = CreerPossede<TBinaryFormatter>(TEncoding::UTF8(), true, &ASortie, false);
    const int64_t debut = ASortie.Position();
    ecriture->WriteInteger(0);
    int32_t nombre = 0;
    for (const uint32_t eleve : AEleves) {
        TFluxSerialisable* photo = nullptr;
        LirePhoto(eleve, photo);
        const Possede<TFluxSerialisable> garde(photo);
        if (!photo || photo->Flux().Size() == 0) continue;
        ecriture->WriteCardinal(FEleves->IdentParNumeroExistant(eleve));
        ecriture->WriteStream(photo->Flux());
        ++nombre;
    }
    if (nombre > 0) {
        const int64_t fin = ASortie.Position();
        ASortie.SetPosition(debut);
        ecriture->WriteInteger(nombre);
        ASortie.SetPosition(fin);
    }
}

void TServicePhoto::LirePhotosDeRessource(uint32_t ARessource, TFluxSerialisable*& AStream) {
    auto flux = CreerPossede<TFluxSerialisable>(false);
    const TypeEnsembleCardinal eleves = FRelations->ElevesDeRessource(ARessource);
    if (eleves.Count() > 0) {
        // Each photo's place in the bundle as its row announces it: the Integer count, then per
        // photo its ident (Cardinal), its length (Integer) and its bytes, as TBinaryFormatter
        // writes them. A photo whose row is missing or of no bytes is left out either way.
        struct TPlacePhoto {
            uint32_t Eleve;
            int64_t Debut;   // of its ident in the bundle
            int64_t Taille;  // in bytes, as its row says
        };
        std::vector<TPlacePhoto> places;
        std::vector<TLectureFichierEnPlace> lectures;
        int64_t total = 4;
        for (const uint32_t eleve : eleves) {
            const uint32_t photo = FPhotos->ChercherPhotoDeEleve(eleve);
            if (!photo) continue;
            const uint32_t fichier = FPhotos->GetPointeurArticleExistant(photo)->NumeroFichierExterne;
            const TypeFichierExterne* f = FFichiers->GetPointeurArticle(fichier, TModeArticleAbsent::Nul);
            if (!f || f->Taille <= 0) continue;
            if (f->Taille > INT32_MAX - 8) {
                // No photo is that large: such a row is read as any other, alone.
                LirePhotosUneAUne(eleves, flux->Flux());
                AStream = flux.release();
                return;
            }
            places.push_back({eleve, total, f->Taille});
            lectures.push_back({fichier, nullptr, false});
            total += 8 + f->Taille;
        }
        // The files are read straight into their places, all at once; without the file
        // service every photo is read as LirePhoto reads it.
        TMemoryStream& sortie = flux->Flux();
        char* const lot = sortie.Place(total);
        for (size_t i = 0; i < places.size(); ++i) lectures[i].Place = lot + places[i].Debut + 8;
        if (!places.empty() && LocalSiRecense<IServiceFichierExterne>())
            LireFichiersEnPlace(*FFichiers, lectures);
        // In order, each photo moves down over those left out before it. A file not read
        // in place is read as LirePhoto reads it; it fits in its place, which its row's
        // size measures, or the bundle is made again one photo after another.
        int64_t fin = 4;
        int32_t nombre = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            const TPlacePhoto& p = places[i];
            int64_t taille = p.Taille;
            if (lectures[i].Lu) {
                if (fin != p.Debut) std::memmove(lot + fin + 8, lot + p.Debut + 8, size_t(taille));
            } else {
                TFluxSerialisable* photo = nullptr;
                LirePhoto(p.Eleve, photo);
                const Possede<TFluxSerialisable> garde(photo);
                taille = photo ? photo->Flux().Size() : 0;
                if (taille == 0) continue;
                if (taille > p.Debut - fin + p.Taille) {
                    sortie.Clear();
                    LirePhotosUneAUne(eleves, sortie);
                    AStream = flux.release();
                    return;
                }
                std::memcpy(lot + fin + 8, photo->Flux().Memory(), size_t(taille));
            }
            TMemoryStream::StockerLE(lot + fin, FEleves->IdentParNumeroExistant(p.Eleve));
            TMemoryStream::StockerLE(lot + fin + 4, uint32_t(taille));
            fin += 8 + taille;
            ++nombre;
        }
        TMemoryStream::StockerLE(lot, uint32_t(nombre));
        sortie.Avancer(fin);
    }
    AStream = flux.release();
}

void TServicePhoto::LireToutesPhotosEleveDeGroupe(TNumero<TXiRessource> ANumeroGroupe,
                                                  TFluxSerialisable*& AStream) {
    LirePhotosDeRessource(ANumeroGroupe, AStream);
}

void TServicePhoto::LireToutesPhotosEleveDeClasse(TNumero<TXiRessource> ANumeroClasse,
                                                  TFluxSerialisable*& AStream) {
    LirePhotosDeRessource(ANumeroClasse, AStream);
}

void TServicePhoto::FiltrerTableauRessourceAvecPhoto(const TTableauNumeros<TXiEleve>& ANumerosEleves,
                                                     TBooleanDynArray& AResultat) {
    AResultat.clear();
    AResultat.reserve(ANumerosEleves.size());
    for (const uint32_t eleve : ANumerosEleves)
        AResultat.push_back(FPhotos->ChercherPhotoDeEleve(eleve) != 0);
}

}  // namespace orv
