/*
 * Applies the three personal-data entries, each handler reading its fields from the entry's XML
 * node and picking a service by the kind of user or of space. Administrative users are known to
 * the planning base through a copy, so their number is first turned into the number of the
 * original in the users base. The password handler compares the old password before it asks for
 * the change, and wipes its clear texts on the way out. The CAS handler ignores the answers, while
 * the personal-details handler checks them one detail at a time, so a refusal stops the details
 * that follow.
 */
#include "services/web/SaisiesHttpInfosPerso.h"

#include <new>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "network/services/GestionUtilisateurConnecte.h"
#include "placement/model/AppelsLocauxServices.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/frame/ServicesBase.h"
#include "services/resources/ServicePersonnel.h"
#include "services/web/ResultatSaisieHttp.h"

namespace orv {

namespace {

using R = TypeHttpRessourceInternet;

// Marked noreturn because callers go on to use the very pointer they tested, with no else branch:
// RecordOuRefus dereferences its record straight after the call.
[[noreturn]] void LeverCritiqueXml(const QString& AMessage) {
    LeverResultatSaisieHttp<TErreurCritiqueXmlSaisieHttp>(AMessage);
}

// Overwritten before it is released: a clear password held only for a comparison.
void Effacer(QString& ATexte) {
    // The fill must come first: it keeps the length, so eight characters become eight null ones,
    // whereas after clear there would be nothing left to overwrite.
    ATexte.fill(QChar(u'\0'));
    ATexte.clear();
}

// The record ANumero of ATable; raises ARefus when there is none.
template <class X>
const auto& RecordOuRefus(TBaseXiOV& ABase, uint32_t ANumero, const QString& ARefus) {
    // A missing table and a missing record end in the same refusal. The result refers to the
    // table's own record, so callers copy the field they need at once instead of holding the
    // reference across a change.
    X* table = ABase.Objet<X>();
    const auto* r = table ? table->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul) : nullptr;
    if (!r) LeverCritiqueXml(ARefus);
    return *r;
}

// The users-base user a user copy stands for; 0 when the copy or the user is missing.
uint32_t UtilisateurDeCopie(TBaseXiOV& ABase, uint32_t ACopie) {
    auto* copies = ABase.Objet<TXiCopieUtilisateur>();
    const TypeCopieUtilisateur* c =
        copies ? copies->GetPointeurArticle(ACopie, TModeArticleAbsent::Nul) : nullptr;
    // Callers test this 0 themselves: the password handler refuses the entry, the CAS handler does
    // nothing.
    return c ? c->NoOriginal : 0;
}

// A teacher's password through the teacher service. Until that service is registered on
// the base, the resource's record is written here under the same length rule.
bool ModifierMotDePasseProfesseur(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t AProfesseur,
                                  const QString& AMotDePasse) {
    if (ServiceDeLaBase<IServiceProfesseur>(ABase.ProxiesServices()))
        return ModifierMotDePasseProfesseurParService(AAppel, ABase, AProfesseur, AMotDePasse);
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    // The length is tested before anything is written. If the generated length were 8, a password
    // of 7 characters would answer false and one of 8 would be stored.
    if (AMotDePasse.size() < LongueurMotDePasseGenere(ABase)) return false;
    // The record is copied, one field is changed and the whole is written back, so the other
    // fields keep their values. The record must exist: the password handler has already found it
    // through RecordOuRefus.
    TypeRessource r = *ressources->GetPointeurArticleExistant(AProfesseur);
    r.MotDePasse = AMotDePasse;
    ressources->ModifierArticle(AProfesseur, r);
    return true;
}

}  // namespace

// ---- password

Ref<IResultat> THttpSaisieMotDePasse::Traiter(TParametresHttpSaisie& AParametres) {
    QString ancien, nouveau;
    if (!TXmlUtilitaireProduit::GetString(ancien, AParametres.NoeudParametres, u"MotDePasseAncien"_qs))
        LeverCritiqueXml(u"Erreur xml MotDePasseAncien"_qs);
    if (!TXmlUtilitaireProduit::GetString(nouveau, AParametres.NoeudParametres, u"MotDePasseNouveau"_qs)) {
        // The try block that wipes the texts has not been entered yet, so the old password already
        // read has to be wiped by hand before raising.
        Effacer(ancien);
        LeverCritiqueXml(u"Erreur xml MotDePasseNouveau"_qs);
    }
    TBaseXiOV& base = *FBaseXi;
    const uint32_t n = AParametres.NumeroUtilisateur;
    // Stays false for a kind of user with no case below, which then gets the same answer as a
    // wrong password.
    bool fait = false;
    // Declared outside the try so that the catch can wipe it too.
    QString stocke;
    try {
        switch (AParametres.GenreUtilisateur) {
            case R::RessourceInternetEnseignants:
                stocke = RecordOuRefus<TXiRessource>(base, n, u"Erreur ressource professeur"_qs).MotDePasse;
                // The order of the && matters: the service is reached once the old password has
                // matched. A mismatch and a refusal by the service both leave false, and the
                // answer does not tell them apart.
                fait = TextesEgauxTempsConstant(stocke, ancien) &&
                       ModifierMotDePasseProfesseur(Appel(), base, n, nouveau);
                break;
            case R::RessourceInternetEtudiants:
                stocke = RecordOuRefus<TXiEleve>(base, n, u"Erreur ressource eleve"_qs).MotDePasse;
                fait = TextesEgauxTempsConstant(stocke, ancien) &&
                       ModifierMotDePasseEleveParService(Appel(), base, n, nouveau);
                break;
            case R::RessourceInternetPersonnel:
                stocke = RecordOuRefus<TXiPersonnel>(base, n, u"Erreur ressource personnel"_qs).MotDePasse;
                fait = TextesEgauxTempsConstant(stocke, ancien) &&
                       ModifierMotDePassePersonnelParService(Appel(), base, n, nouveau);
                break;
            case R::RessourceInternetAdministratifs: {
                // The entry carries the number of the copy, while the password lives with the
                // original. A missing copy, users table or user all lead to the refusal below.
                const uint32_t u = UtilisateurDeCopie(base, n);
                TXiUtilisateur* utilisateurs = GetXiUtilisateur();
                const TypeUtilisateur* utilisateur =
                    u && utilisateurs ? utilisateurs->GetPointeurArticle(u, TModeArticleAbsent::Nul)
                                      : nullptr;
                if (!utilisateur) LeverCritiqueXml(u"Erreur ressource administratif"_qs);
                // The users base holds its passwords upper-cased and cut to its length: the
                // typed one is compared in the same form.
                TypeMotDePasseCrypte crypte, ancienCrypte;
                crypte.SetValeur(nouveau);
                ancienCrypte.SetValeur(ancien);
                // The new password goes to the users service in its converted form, unlike the
                // other three kinds, whose services receive the typed text.
                fait = MotsDePasseEgauxTempsConstant(utilisateur->MotDePasse, ancienCrypte) &&
                       ModifierMotDePasseUtilisateurParService(u, crypte, false);
                break;
            }
            default:
                break;
        }
    } catch (...) {
        // Covers every way out by exception, refusals and lack of memory alike; the bare throw
        // keeps the type of the original exception for the caller.
        Effacer(stocke);
        Effacer(ancien);
        Effacer(nouveau);
        throw;
    }
    Effacer(stocke);
    Effacer(ancien);
    Effacer(nouveau);
    if (!fait) return NouveauResultat<TErreurSaisieHttp>(0u, QString());
    return {};
}

// ---- CAS identifier

Ref<IResultat> THttpSaisieIdentifiantCAS::Traiter(TParametresHttpSaisie& AParametres) {
    QString identifiant;
    TXmlUtilitaire::GetNoeudTexte(identifiant, AParametres.NoeudParametres, u"login"_qs);
    TBaseXiOV& base = *FBaseXi;
    const uint32_t n = AParametres.NumeroUtilisateur;
    // The answers are not read: a refused identifier is dropped.
    switch (AParametres.GenreEspace) {
        // The choice is made on the space the entry comes from, not on the kind of user as in the
        // two other handlers.
        case TypeHttpEspace::HttpEspace_Enseignants:
            ModifierIdentifiantCASParService(Appel(), base, n, identifiant);
            break;
        case TypeHttpEspace::HttpEspace_Etudiants:
            ModifierIdentifiantCASEleveParService(Appel(), base, n, identifiant);
            break;
        case TypeHttpEspace::HttpEspace_Secretariat:
            // The users service needs the number of the original, so an entry whose copy leads to
            // 0 is passed over without an error.
            if (const uint32_t u = UtilisateurDeCopie(base, n))
                ModifierIdentifiantCASUtilisateurParService(u, identifiant);
            break;
        case TypeHttpEspace::HttpEspace_Appariteur:
            ModifierIdentifiantCASPersonnelParService(Appel(), base, n, identifiant);
            break;
        default:
            break;
    }
    return {};
}

// ---- personal details

Ref<IResultat> THttpSaisieInfosPerso::Traiter(TParametresHttpSaisie& AParametres) {
    TBaseXiOV& base = *FBaseXi;
    const TNoeudXml noeud = AParametres.NoeudParametres;
    const R genre = AParametres.GenreUtilisateur;
    uint32_t n = AParametres.NumeroUtilisateur;
    if (genre == R::RessourceInternetAdministratifs) {
        auto* copies = base.Objet<TXiCopieUtilisateur>();
        if (!copies || !copies->ArticleExiste(n)) LeverCritiqueXml(u"Erreur no copie utilisateur"_qs);
        // From here on n is a users-base number for an administrative user and a planning number
        // for the others, so a branch must not pass it to a service of the other base.
        n = copies->GetPointeurArticleExistant(n)->NoOriginal;
    }
    // Both variables are reused from one detail to the next; each is passed on when its own read
    // has succeeded, so an element absent from the entry leaves that detail unchanged.
    QString texte;
    bool booleen = false;
    QString message;
    if (TXmlUtilitaireProduit::GetString(texte, noeud, u"Email"_qs)) {
        switch (genre) {
            case R::RessourceInternetEnseignants:
                Verifier(ModifierEmailProfesseurParService(Appel(), base, n, texte));
                break;
            case R::RessourceInternetEtudiants:
                Verifier(ModifierEmailEleveParService(Appel(), base, n, texte));
                break;
            case R::RessourceInternetPersonnel:
                Verifier(ModifierEmailPersonnelParService(Appel(), base, n, texte));
                break;
            case R::RessourceInternetAdministratifs:
                try {
                    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
                    const Ref<IServiceUtilisateur> service =
                        GetServiceUtilisateur(utilisateurs ? utilisateurs->ProxiesServices() : nullptr);
                    // Raised inside the try on purpose of the flow below: an absent service ends
                    // in the same cancellation as a refused address.
                    if (!service) throw Exception(u"Service non recensé"_qs);
                    service->ModifierEmail(n, texte);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (...) {
                    // Whatever the users base answers, the entry is cancelled with its own text.
                    LeverResultatSaisieHttp<TAnnulationSaisieHttp>(u"Erreur saisie email"_qs);
                }
                break;
            default:
                break;
        }
    }
    // The dialling prefix is a separate change from the number. An administrative user has no
    // branch here, so a prefix sent for one is ignored.
    if (TXmlUtilitaireProduit::GetString(texte, noeud, u"IndicatifTel"_qs)) {
        if (genre == R::RessourceInternetEnseignants)
            Verifier(ModifierTelephonePortableIndicatifProfesseurParService(Appel(), base, n, texte));
        else if (genre == R::RessourceInternetEtudiants)
            Verifier(ModifierTelephonePortableIndicatifEleveParService(Appel(), base, n, texte));
        else if (genre == R::RessourceInternetPersonnel)
            Verifier(ModifierTelephonePortableIndicatifPersonnelParService(Appel(), base, n, texte));
    }
    // By this point the e-mail and the prefix have been dealt with: a refused prefix ends the
    // entry before the number is tried.
    if (TXmlUtilitaireProduit::GetString(texte, noeud, u"SMS"_qs)) {
        if (genre == R::RessourceInternetEnseignants)
            Verifier(ModifierTelephonePortableProfesseurParService(Appel(), base, n, texte));
        else if (genre == R::RessourceInternetEtudiants)
            Verifier(ModifierTelephonePortableEleveParService(Appel(), base, n, texte));
        else if (genre == R::RessourceInternetPersonnel)
            Verifier(ModifierTelephonePortableNumeroPersonnelParService(Appel(), base, n, texte));
        else if (genre == R::RessourceInternetAdministratifs)
            Verifier(ModifierTelephonePortableUtilisateurParService(n, texte));
    }
    // Consent to SMS is handled for teachers and students; for the other kinds the value is read
    // and dropped.
    if (TXmlUtilitaireProduit::GetBoolean(booleen, noeud, u"AutoriseSMS"_qs)) {
        if (genre == R::RessourceInternetEnseignants)
            Verifier(ModifierReceptionSMSProfesseurParService(Appel(), base, n, booleen, message));
        else if (genre == R::RessourceInternetEtudiants)
            Verifier(ModifierReceptionSMSEleveParService(Appel(), base, n, booleen, message));
    }
    if (TXmlUtilitaireProduit::GetBoolean(booleen, noeud, u"AutoriseEmail"_qs) &&
        genre == R::RessourceInternetEnseignants)
        Verifier(ModifierReceptionEMAILProfesseurParService(Appel(), base, n, booleen, message));
    return {};
}

}  // namespace orv
