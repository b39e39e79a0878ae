/*
 * Creates room-booking requests for existing courses and moves requests to another state, both
 * through the booking-request service of the base passed in. The two free functions turn a service
 * exception into a false return, while a memory shortage still goes up to the caller. The web
 * handler reads the signer's own requests once, walks the "Demande" elements and sends each owned
 * one marked as modified through TraiterDemande and AnnulerDemande to ModifierEtatUneDemande.
 * Exceptions raised for one element are handed to a shared result object, which gives the
 * handler's answer at the end.
 */
#include "services/web/SaisiesHttpReservationDeSalle.h"

#include <algorithm>
#include <exception>
#include <new>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/web/ResultatSaisieHttp.h"

namespace orv {

namespace {

// The booking service of ABase; raises when there is none.
TServiceLocal<IServiceDemandeReservation> ServiceDemandesDeBase(TBaseXiOV* ABase,
                                                                const TContexteAppel& AAppel) {
    // Both operations call this inside their try block, so a std::exception raised here ends as
    // their false return.
    if (!ABase || !ABase->ProxiesServices()) throw Exception(u"Service non recensé"_qs);
    return ServiceLocalRequis<IServiceDemandeReservation>(*ABase->ProxiesServices(), AAppel);
}

}  // namespace

bool CreerDemandeAvecCours(const TContexteAppel& AAppel, TBaseXiOV* ABase,
                           TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                           uint32_t ANumeroCours, TypeDomaine ADomaineDemande, uint32_t ANumeroSite,
                           uint32_t ANumeroCalendrier, TypeGenreCalendrier APeriodeCalendrier,
                           uint32_t AEffectif, TypeEtatLorsDemande AEtatLorsDemande,
                           const std::vector<uint32_t>& ATableauSalle,
                           const std::vector<uint32_t>& ATableauSousFamille,
                           const QString& ACommentaireDemandeur, uint32_t& ANumeroCree) {
    // Cleared before anything can raise, so a caller never reads a leftover number after a
    // refusal.
    ANumeroCree = 0;
    try {
        const auto service = ServiceDemandesDeBase(ABase, AAppel);
        TCardinalDynArray salles, sousFamilles;
        TNumero<TXiDemandeReservation> cree;
        for (const uint32_t s : ATableauSalle) salles.append(s);
        for (const uint32_t s : ATableauSousFamille) sousFamilles.append(s);
        service->CreerAvecCoursExistant(AGenreDemandeur, ANumeroDemandeur, ANumeroCours, ADomaineDemande,
                                        ANumeroSite, ANumeroCalendrier, APeriodeCalendrier, AEffectif,
                                        AEtatLorsDemande, salles, sousFamilles, ACommentaireDemandeur, cree);
        ANumeroCree = cree;
        auto* demandes = ABase->Objet<TXiDemandeReservation>();
        // The service returning is not enough: the number must also exist in this base's request
        // table. False can therefore come with a non-zero ANumeroCree, so callers must test the
        // return value and not the number.
        return ANumeroCree != 0 && demandes && demandes->ArticleExiste(ANumeroCree);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stay first; otherwise a
        // memory shortage would pass for a refusal.
        throw;
    } catch (const std::exception&) {
        // A refusal of the service is a plain no.
        ANumeroCree = 0;
        return false;
    }
}

// Uses the service's table operation with a one-element table, so the problem count it fills
// concerns this request alone.
bool ModifierEtatUneDemande(const TContexteAppel& AAppel, TBaseXiOV* ABase, uint32_t ADemande,
                            TypeEtatDemandeReservation AEtat, uint32_t ANumeroDemandeurProfesseur,
                            bool& AUnCoursEnProbleme) {
    AUnCoursEnProbleme = false;
    try {
        int32_t problemes = 0;
        const auto r = ServiceDemandesDeBase(ABase, AAppel)
                           ->ModifierEtatDemandeTableau(TCardinalDynArray{ADemande}, AEtat,
                                                        ANumeroDemandeurProfesseur, false, problemes, false,
                                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        AUnCoursEnProbleme = problemes == 1;
        // A nil result counts as success. The course problem is reported separately: a nil result
        // with problemes at 1 returns true and sets AUnCoursEnProbleme.
        return !r || !r->EstErreur();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A refusal of the service is a plain no.
        return false;
    }
}

// ---- withdrawals from the web

Ref<IResultat> THttpSaisiesReservationDeSalle::Traiter(TParametresHttpSaisie& AParametres) {
    using R = TypeHttpRessourceInternet;
    // The kind goes with the user number in the ownership lookup below. An unsupported signer
    // raises outside the loop's try, so the whole entry stops before any element is read.
    TypeDemandeurDemandeReservation genre{};
    if (AParametres.GenreUtilisateur == R::RessourceInternetEnseignants)
        genre = TypeDemandeurDemandeReservation::ddrProfesseur;
    else if (AParametres.GenreUtilisateur == R::RessourceInternetAdministratifs)
        genre = TypeDemandeurDemandeReservation::ddrUtilisateur;
    else
        LeverResultatSaisieHttp<TErreurSaisieHttp>(0u, u"Genre utilisateur incorrect"_qs);
    auto* demandes = FBaseXi->ObjetRequis<TXiDemandeReservation>();
    // Read once before the loop; withdrawals made along the way do not refresh it.
    const std::vector<uint32_t> siennes =
        demandes->GetDemandesDuDemandeur(AParametres.NumeroUtilisateur, genre);

    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    TXmlUtilitaireXi lecteur(demandes);
    TNoeudXml noeud = nullptr;
    const QString nom = QStringLiteral("Demande");
    for (TXmlUtilitaire::GetFirst(noeud, AParametres.NoeudParametres, nom); noeud;
         TXmlUtilitaire::GetNext(noeud, AParametres.NoeudParametres, nom)) {
        // The try sits inside the loop so that one element's exception can be recorded and the
        // walk can go on to the next.
        try {
            uint32_t n = 0;
            // An ident that names no live request: the element is passed over.
            if (!lecteur.GetNumeroNoeud(n, noeud, QString())) continue;
            // binary_search needs the numbers in ascending order. With siennes holding 4, 9 and
            // 12, request 9 goes on to TraiterDemande, while 10 raises the cancellation.
            if (n == 0 || !std::binary_search(siennes.begin(), siennes.end(), n))
                LeverResultatSaisieHttp<TAnnulationSaisieHttp>(
                    0u, u"Demande non saisissable, n'appartient pas à l'utilisateur"_qs);
            TraiterDemande(AParametres, noeud, n);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // A cancellation lets the next element follow; an error ends the entry.
            resultat->AjouterException(e);
        }
    }
    Ref<IResultat> final;
    resultat->ResultatFinal(final);
    return final;
}

// Does not check ownership itself: Traiter must have matched ADemande against the signer's
// requests first.
void THttpSaisiesReservationDeSalle::TraiterDemande(TParametresHttpSaisie& AParametres,
                                                    TNoeudXml ADemandeNoeud, uint32_t ADemande) {
    TypeXmlEtatNoeud etat{};
    TXmlUtilitaireXi::GetEtat(etat, ADemandeNoeud, QString());
    if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Modification)
        AnnulerDemande(ADemandeNoeud, AParametres.NumeroUtilisateur, ADemande);
}

void THttpSaisiesReservationDeSalle::AnnulerDemande(TNoeudXml /*ADemandeNoeud*/,
                                                    uint32_t ANumeroDemandeurProfesseur, uint32_t ADemande) {
    // A withdrawal the service refuses is silent.
    bool probleme = false;
    // The return value and probleme are both dropped, so a refused withdrawal adds nothing to the
    // result Traiter gathers.
    ModifierEtatUneDemande(Appel(), FBaseXi, ADemande, TypeEtatDemandeReservation::tdrDemandeAnnulee,
                           ANumeroDemandeurProfesseur, probleme);
}

}  // namespace orv
