/*
 * Takes the roll call of one course for one week and the absence periods sent with it. Traiter
 * settles whose course it is from the web space, checks a teacher against the course, then has
 * MettreAJourAppel bring the stored roll call in line with the document before any student is
 * read. The students follow one by one, and TraiterAbsencesEleve hands their periods to
 * TraiterAbsence, which calls the absence service. Refusals up to the roll call leave Traiter at
 * once, while an unknown or absent student is recorded in the result and the loop goes on.
 */
#include "services/web/SaisiesHttpAppel.h"

#include <algorithm>

#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesElevesCours.h"
#include "services/web/SaisiesHttpOutils.h"

namespace orv {

// Works from the signature fields LancerSaisie has filled and from the children of the document's
// root. The order matters: week, resource, course and the teacher's part in it are settled before
// the first write.
Ref<IResultat> THttpSaisieAbsence::Traiter(TParametresHttpSaisie& AParametres) {
    using R = TypeHttpRessourceInternet;
    TNoeudXml racine = AParametres.NoeudParametres;
    uint32_t semaine = 0;
    Verifier(TXmlUtilitaireProduit::GetCardinal(semaine, racine, QStringLiteral("Semaine")));
    // A week outside the year designates no week of the planning.
    Verifier(semaine >= 1 && semaine <= 52);
    // The single week becomes a domain, so that it can be intersected with the teacher's weeks and
    // passed to the student query.
    TypeDomaine domaine;
    domaine.AjouterSemaine(semaine);

    uint32_t ressource = 0;
    R genre = R::RessourceInternetAucune;
    // A teacher can act only as itself, as its number comes from the signature. The secretariat
    // names the resource in the document, so its kind has to be checked here.
    switch (AParametres.GenreEspace) {
        case TypeHttpEspace::HttpEspace_Enseignants:
            ressource = AParametres.NumeroUtilisateur;
            genre = R::RessourceInternetEnseignants;
            break;
        case TypeHttpEspace::HttpEspace_Secretariat:
            Verifier(FXmlDonnee->FRessourceInternet->GetNumeroEtGenre(ressource, genre, racine,
                                                                      QStringLiteral("RessourceInternet")));
            if (genre != R::RessourceInternetEnseignants && genre != R::RessourceInternetDiplomes)
                LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(
                    QStringLiteral("Genre ressource internet incorrect !"));
            break;
        default:
            LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(QStringLiteral("Genre espace incorrect !"));
    }

    TNoeudXml coursNoeud = nullptr;
    Verifier(TXmlUtilitaire::GetNoeud(coursNoeud, racine, QStringLiteral("Cours")) && coursNoeud);
    uint32_t cours = 0;
    Verifier(FXmlDonnee->FCours->GetNumeroNoeud(cours, coursNoeud, QString()));

    // A degree group's roll is taken by the secretariat without this check.
    if (genre == R::RessourceInternetEnseignants) {
        const TypeDomaine participe =
            FBaseXi->ObjetRequis<TXiRelationCours>()->DomaineRelationsRessourceCours(ressource, cours);
        // An empty intersection means the teacher has no part in the course that week: a teacher
        // present in weeks 1 to 10 is refused for week 12.
        if ((participe * domaine).EstVide())
            LeverResultatSaisieHttp<TErreurSaisieHttp>(
                QStringLiteral("Le professeur n'est pas dans le cours sur le domaine, saisie impossible !"));
    }

    // Called outside GarderSaisieHttp, so a refusal here ends the entry before any absence is
    // written.
    MettreAJourAppel(coursNoeud, cours, semaine);

    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    TCardinalDynArray eleves;
    bool elevesLus = false;
    for (TNoeudXml eleveNoeud = racine->children; eleveNoeud; eleveNoeud = eleveNoeud->next) {
        if (eleveNoeud->type != XML_ELEMENT_NODE || TexteXml(eleveNoeud->name) != QStringLiteral("Eleve"))
            continue;
        GarderSaisieHttp(*resultat, [&] {
            uint32_t eleve = 0;
            if (!FXmlDonnee->FEleve->GetNumeroNoeud(eleve, eleveNoeud, QString()))
                LeverResultatSaisieHttp<TAnnulationSaisieHttp>(QStringLiteral("L'eleve n'existe pas"));
            // The students are read once, for the first node with a known number, then shared by
            // the following nodes. A document without students costs no query.
            if (!elevesLus) {
                FBaseXi->ObjetRequis<TRequetesElevesCours>()->GetElevesDuCours(cours, domaine, eleves);
                elevesLus = true;
            }
            // The binary search relies on GetElevesDuCours giving the numbers in ascending order.
            if (!std::binary_search(eleves.begin(), eleves.end(), eleve))
                LeverResultatSaisieHttp<TAnnulationSaisieHttp>(
                    QStringLiteral("L'eleve n'est pas present dans le cours"));
            TraiterAbsencesEleve(eleveNoeud, eleve, semaine);
        });
    }
    return ResultatFinalSaisieHttp(*resultat);
}

void THttpSaisieAbsence::MettreAJourAppel(TNoeudXml ACoursNoeud, uint32_t ACours, uint32_t ASemaine) {
    Verifier(ACoursNoeud != nullptr);
    QString libelle;
    Verifier(TXmlUtilitaireXi::GetLibelle(libelle, ACoursNoeud, QString()));
    const bool fait = THttpChaine::StringToBoolean(libelle);
    // Zero stands for no roll call. Asking for the state already stored, made with one present or
    // not made with none, calls no service, so sending the same document twice is harmless to the
    // roll call.
    TNumero<TXiAppel> appel = FBaseXi->ObjetRequis<TXiAppel>()->AppelDuCoursEnSemaine(ACours, ASemaine);
    try {
        if (fait && appel == 0)
            ServiceSaisieHttp<IServiceAppel>(*FBaseXi, Appel())->Creer(ACours, ASemaine, appel);
        else if (!fait && appel != 0)
            ServiceSaisieHttp<IServiceAppel>(*FBaseXi, Appel())->Supprimer(appel);
    } catch (const Exception&) {
        // The refusal's own words mean nothing on the web page: the entry ends with its own.
        LeverResultatSaisieHttp<TErreurSaisieHttp>(QStringLiteral("Erreur saisie Appel!"));
    }
}

void THttpSaisieAbsence::TraiterAbsencesEleve(TNoeudXml AEleveNoeud, uint32_t AEleve, uint32_t ASemaine) {
    for (TNoeudXml n = AEleveNoeud->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && TexteXml(n->name) == QStringLiteral("Absence"))
            TraiterAbsence(n, AEleve, ASemaine);
}

// The state and both places are required before the state is looked at, so a period lacking
// PlaceDebut is refused even when its state asks for nothing.
void THttpSaisieAbsence::TraiterAbsence(TNoeudXml AAbsenceNoeud, uint32_t AEleve, uint32_t ASemaine) {
    TypeXmlEtatNoeud etat{};
    Verifier(TXmlUtilitaireXi::GetEtat(etat, AAbsenceNoeud, QString()));
    uint32_t debut = 0, fin = 0;
    Verifier(TXmlUtilitaireProduit::GetCardinal(debut, AAbsenceNoeud, QStringLiteral("PlaceDebut")));
    Verifier(TXmlUtilitaireProduit::GetCardinal(fin, AAbsenceNoeud, QStringLiteral("PlaceFin")));
    switch (etat) {
        case TypeXmlEtatNoeud::XmlEtatNoeud_Creation: {
            bool reglee = false;
            uint32_t motif = 0;
            Verifier(TXmlUtilitaireProduit::GetBoolean(reglee, AAbsenceNoeud, QStringLiteral("Reglee")));
            Verifier(
                FXmlDonnee->FMotifAbsence->GetNumeroNoeud(motif, AAbsenceNoeud, QStringLiteral("Motif")));
            // The same week is given for the start and for the end, so a period never runs over
            // into another week.
            ServiceSaisieHttp<IServiceAbsenceEleve>(*FBaseXi, Appel())
                ->AjouterPeriode(AEleve, ASemaine, int32_t(debut), ASemaine, int32_t(fin), reglee, motif);
            break;
        }
        case TypeXmlEtatNoeud::XmlEtatNoeud_Suppression:
            ServiceSaisieHttp<IServiceAbsenceEleve>(*FBaseXi, Appel())
                ->SupprimerPeriode(AEleve, ASemaine, int32_t(debut), ASemaine, int32_t(fin));
            break;
        default:
            break;
    }
}

}  // namespace orv
