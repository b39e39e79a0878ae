/*
 * Answers a client's digests with a minimal stream when it can, and with the full base otherwise.
 * FabriquerFlux asks SqueletteAJour for a skeleton that matches the file, has the file's own
 * format write the header elements, then assembles the minimal stream; a failure on that path,
 * other than lack of memory, leads to EcrireFluxCompletBase. FSquelette and FGeneration belong
 * together: ActualiserSquelette sets both, and SqueletteAJour compares the generation before the
 * skeleton is used. Lecteur makes a new reader at each call, over the open file's formatter.
 */
#include "basefiles/GestionSqueletteNetBase.h"

#include "basefiles/FichierNetBase.h"
#include "foundation/runtime/OptionsLibrairies.h"

namespace orv {

TGestionSqueletteNetBase::TGestionSqueletteNetBase(TNetBase* ABase, Ref<IDecoupeurDonneesBrutes> ADecoupeur)
    : TObjetInterfacable(true), FBase(ABase), FDecoupeur(std::move(ADecoupeur)) {}

TGestionSqueletteNetBase::~TGestionSqueletteNetBase() = default;

// A null argument keeps the base already held; the skeleton is rebuilt in both cases.
void TGestionSqueletteNetBase::RafraichirSquelette(TNetBase* ABase) {
    if (ABase) FBase = ABase;
    ActualiserSquelette();
}

std::unique_ptr<TNetDatabaseFormatter, LibererObjetInterfacable> TGestionSqueletteNetBase::Lecteur() {
    IFichierNetBaseComplet* fichier = FBase ? FBase->Fichier() : nullptr;
    TFichierReseau* reseau = fichier ? fichier->GetFichierReseau() : nullptr;
    auto* brut = reseau ? dynamic_cast<TBinaryFormatter*>(reseau->Formatter()) : nullptr;
    auto* liste = dynamic_cast<TListeNetFormatterClass*>(FBase ? FBase->ListeFormats() : nullptr);
    TNetFormatterClass classe =
        brut && liste ? liste->ChercherClasse(brut, fichier->GetNomFichier()) : nullptr;
    Possede<TNetFormatter> f = classe ? classe->Creer(brut) : nullptr;
    // The class found may make something other than a database format; f then frees it on return.
    // Ownership is released only after this check, which also makes the static_cast below valid.
    if (!dynamic_cast<TNetDatabaseFormatter*>(f.get())) return nullptr;
    return std::unique_ptr<TNetDatabaseFormatter, LibererObjetInterfacable>(
        static_cast<TNetDatabaseFormatter*>(f.release()));
}

void TGestionSqueletteNetBase::ActualiserSquelette() {
    // The old skeleton goes first, so a missing reader or a failure leaves none rather than one
    // describing an earlier state of the file.
    FSquelette.reset();
    try {
        auto lecteur = Lecteur();
        if (!lecteur) return;
        auto* fichier = dynamic_cast<TFichierNetBase*>(FBase->Fichier());
        FGeneration = fichier ? fichier->GenerationEcriture() : 0;
        FSquelette = lecteur->ConstruireSquelette(FDecoupeur.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The skeleton only speeds up later reads; without it the file is read whole.
        FSquelette.reset();
    }
}

// With a skeleton built at generation 4 and a file now at 5, it is rebuilt and FGeneration becomes
// 5. Without a skeleton nothing is built here: the answer is false until ActualiserSquelette
// succeeds.
bool TGestionSqueletteNetBase::SqueletteAJour() {
    auto* fichier = FBase ? dynamic_cast<TFichierNetBase*>(FBase->Fichier()) : nullptr;
    if (FSquelette && fichier && fichier->GenerationEcriture() != FGeneration) ActualiserSquelette();
    return FSquelette != nullptr;
}

void TGestionSqueletteNetBase::FabriquerFlux(const QByteArray& AEmpreintes, const QStringList& AExclus,
                                             QByteArray& AFlux, bool& AComplet) {
    AFlux.clear();
    AComplet = true;
    if (!AEmpreintes.isEmpty() && SqueletteAJour()) {
        try {
            uint32_t tailleEmpreinte = 0;
            std::vector<TypeEmpreinteElementSquelette> empreintes;
            TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(AEmpreintes, tailleEmpreinte, empreintes);
            auto lecteur = Lecteur();
            // Digests compare only at equal size: a client sending 16-byte digests against a
            // skeleton of 20-byte ones gets the full stream.
            if (!empreintes.empty() && tailleEmpreinte == FSquelette->TailleEmpreinte() && lecteur) {
                TMemoryStream entete;
                TBinaryFormatter fEntete(TEncoding::UTF8(), true, &entete, false);
                lecteur->EcrireElements(
                    *FSquelette, &fEntete,
                    GenreSquelette(GES_EnteteNetFichier) | GenreSquelette(GES_EnteteNetBase), AExclus);
                TMemoryStream sortie;
                TBinaryFormatter fSortie(TEncoding::UTF8(), true, &sortie, false);
                if (TUtilitairesSqueletteNetFichier::FabriquerFluxMinimal(
                        &fSortie, lecteur.get(), entete.Donnees(), AExclus, empreintes, *FSquelette,
                        OptionsLibrairies.GestionTransfertFlux.CalculEmpreinteFluxComplet)) {
                    // Caught by the handler below, so an empty result also ends in the full
                    // stream.
                    if (sortie.Size() == 0) throw Exception(GestionSqueletteNetBase_RS_ErreurFluxMinimal);
                    AFlux = sortie.Donnees();
                    AComplet = false;
                    return;
                }
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The full stream below.
        }
    }
    AFlux.clear();
    TMemoryStream sortie;
    EcrireFluxCompletBase(&sortie, AExclus);
    AFlux = sortie.Donnees();
}

void TGestionSqueletteNetBase::EcrireFluxCompletBase(TStream* AFlux, const QStringList& AExclus) {
    if (!FBase) return;
    try {
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true, AFlux, false);
        // Written before the steps that can fail, so the path comes first whichever form of the
        // base follows.
        f.WriteString(FBase->GetCheminFichier());
        if (!AExclus.isEmpty()) {
            try {
                auto lecteur = Lecteur();
                if (!lecteur)
                    throw EExceptionFormatFichierInconnu(
                        Ref<IResultat>(NouvelleErreur(LoadResString(FichierNetBase_RS_FormatInconnu))));
                std::unique_ptr<TSqueletteNetFichier> squelette = lecteur->ConstruireSquelette(nullptr);
                // The copy is built apart and reaches f only when complete; a failure midway can
                // then fall back to the whole base without half a copy in front of it.
                TMemoryStream copie;
                TBinaryFormatter fCopie(TEncoding::UTF8(), true, &copie, false);
                lecteur->EcrireElements(*squelette, &fCopie, 0, AExclus);
                f.WriteStream(copie);
                return;
            } catch (const EExceptionFormatFichierInconnu&) {
                // An unknown format does not take the whole-base fallback.
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // The whole base instead.
            }
        }
        TMemoryStream base;
        FBase->EcrireDansFlux(&base, true);
        f.WriteStream(base);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The transfer carries what was written.
    }
}

}  // namespace orv
