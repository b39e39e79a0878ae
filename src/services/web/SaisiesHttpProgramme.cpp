/*
 * Applies to the planning base the changes a page makes to a teacher's programmes, their contents,
 * their associated services and their joined documents. Traiter settles who the owner is, keeps it
 * in FProprietaire for the ownership checks, and replaces the caller for the rest of the entry
 * before walking the XML tree. Files come first, then joined documents and their deletions, then
 * programmes, which hand their number down to their services and contents. Each element carries a
 * state that selects creation, change or deletion. Most changes run under AuMieux, so one that is
 * refused does not stop the next.
 */
#include "services/web/SaisiesHttpProgramme.h"

#include <new>

#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/DictionnaireFlux.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/DocumentsJoints.h"
#include "placement/model/Programme.h"
#include "services/web/SaisiesHttpOutils.h"

namespace orv {

namespace {

// The children ANom of ANoeud, in document order.
std::vector<TNoeudXml> Enfants(TNoeudXml ANoeud, const QString& ANom) {
    // Looks at direct children alone, so a DocumentJoint nested in a Contenu is not taken for one
    // at the root, where it would mean a rename or a deletion. Text nodes between elements are
    // skipped, and a null node gives an empty list. The pointers still belong to the XML document.
    std::vector<TNoeudXml> enfants;
    for (TNoeudXml n = ANoeud ? ANoeud->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && TexteXml(n->name) == ANom) enfants.push_back(n);
    return enfants;
}

// The result of the read is not tested: the state starts value-initialised, and callers compare it
// with the named states they handle.
TypeXmlEtatNoeud Etat(TNoeudXml ANoeud) {
    TypeXmlEtatNoeud etat{};
    TXmlUtilitaireXi::GetEtat(etat, ANoeud, QString());
    return etat;
}

// The element's ident read as a number of ATable; 0 when it designates no row.
uint32_t Numero(TXmlUtilitaireXi* AUtilitaire, TNoeudXml ANoeud) {
    uint32_t n = 0;
    // The answer of the read decides, not the content of n: a failed read gives 0 even if n was
    // touched.
    return AUtilitaire->GetNumeroNoeud(n, ANoeud, QString()) ? n : 0;
}

// Runs AAction, swallowing what it raises: each change of the entry is best effort.
template <class F>
void AuMieux(F&& AAction) {
    try {
        // A lack of memory is caught first because it derives from std::exception and would
        // otherwise be swallowed. Anything not derived from std::exception passes through.
        std::forward<F>(AAction)();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A refused change leaves the others to be made; the page shows the base as it is.
    }
}

// The programme service takes its publics and teachers as arrays, whereas they are gathered as
// sets.
TCardinalDynArray EnTableau(const TypeEnsembleCardinal& AEnsemble) {
    const auto items = AEnsemble.GetItems();
    return TCardinalDynArray(items.begin(), items.end());
}

}  // namespace

// Works out the owner, installs the server's call, then runs the steps in an order that later ones
// depend on. Raises for a space or a search it does not accept, before any change is made.
Ref<IResultat> THttpSaisieProgramme::Traiter(TParametresHttpSaisie& AParametres) {
    uint32_t proprietaire = 0;
    switch (AParametres.GenreEspace) {
        case TypeHttpEspace::HttpEspace_Enseignants:
            // A teacher works on his own programmes: user 12 gives owner 12. The secretariat works
            // on those of the teacher it searched, so a search on 40 gives owner 40.
            proprietaire = AParametres.NumeroUtilisateur;
            break;
        case TypeHttpEspace::HttpEspace_Secretariat:
            // The number searched is used as a teacher's further on, so a search on another kind
            // of resource has to be refused here.
            if (AParametres.GenreRecherche != TypeHttpRessourceInternet::RessourceInternetEnseignants)
                LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(
                    QStringLiteral("Genre ressource internet incorrect !"));
            proprietaire = AParametres.NumeroRecherche;
            break;
        default:
            LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(QStringLiteral("Genre espace incorrect !"));
    }
    // The web front end signs in as a guest, whom the programme services refuse as a
    // consultant: the changes are made for the teacher the entry's signature names and the
    // pipeline has checked, as the server's own work. Since the server's own work passes every
    // right, the entry changes only what that teacher owns: an existing programme, content or
    // document of anyone else is left as it is, as a refused change would be.
    FProprietaire = proprietaire;
    const TContexteAppel& appel = Appel();
    // The base, transaction and connection stay those of the entry and the caller alone is
    // replaced, so the changes still belong to the entry's own transaction. The entry's call must
    // be read before the next line installs the new one.
    const TContexteAppel pourLeProfesseur{FBaseXi, appel.Transaction, AppelantServeur(), appel.Connexion};
    // Handed to what the entry runs, and opened for the tables' steps it reaches and the
    // rows it writes.
    const TAppelDeLaSaisie auNomDuServeur(*this, pourLeProfesseur);
    const TAppelOuvert ouvert(FBaseXi, pourLeProfesseur);
    TNoeudXml racine = AParametres.NoeudParametres;
    // The files first, so that a content may name a document uploaded by the same entry.
    for (TNoeudXml fichier : Enfants(racine, QStringLiteral("Fichier")))
        TraiterFichier(AParametres, fichier, proprietaire);
    // Deletions are gathered while the documents are walked and made afterwards in one call,
    // before the programmes are treated.
    std::vector<uint32_t> aSupprimer;
    for (TNoeudXml document : Enfants(racine, QStringLiteral("DocumentJoint")))
        TraiterDocumentJoint(document, aSupprimer);
    AuMieux([&] {
        // The service is looked up inside the guarded action, so its absence is swallowed like a
        // refusal and the programmes still get their turn.
        ServiceSaisieHttp<IServiceDocumentJoint>(*FBaseXi, Appel())
            ->SupprimerTableau(TCardinalDynArray(aSupprimer.begin(), aSupprimer.end()),
                               TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
    for (TNoeudXml programme : Enfants(racine, QStringLiteral("Programme")))
        TraiterProgramme(AParametres, programme, proprietaire);
    return nullptr;
}

// Stores an uploaded file as a new document or as the new content of an existing one. The element
// gives the state and a key; the bytes come from the entry's dictionary of streams under that key.
void THttpSaisieProgramme::TraiterFichier(TParametresHttpSaisie& AParametres, TNoeudXml AFichierNoeud,
                                          uint32_t AProprietaire) {
    const TypeXmlEtatNoeud etat = Etat(AFichierNoeud);
    TNumero<TXiDocumentJoint> document = Numero(FXmlDonnee->FDocumentJoint.get(), AFichierNoeud);
    QString nom, cle;
    TXmlUtilitaireXi::GetLibelle(nom, AFichierNoeud, QString());
    TXmlUtilitaireProduit::GetString(cle, AFichierNoeud, QStringLiteral("IDFichier"));
    TFluxSerialisable* flux =
        AParametres.DictionnaireFlux ? AParametres.DictionnaireFlux->GetFlux(cle) : nullptr;
    // Without a dictionary or a stream for the key there is nothing to store, and the element is
    // ignored whatever its state.
    if (!flux) return;
    AuMieux([&] {
        const auto service = ServiceSaisieHttp<IServiceDocumentJoint>(*FBaseXi, Appel());
        if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation) {
            service->Creer(AProprietaire, nom, QString(), flux, 0, document);
            // Must follow the creation, which fills in document. Other elements of the entry still
            // name the file by its virtual number: if the creation gives 57, a content citing the
            // file will read 57 when its turn comes.
            FXmlDonnee->FDocumentJoint->RemplacerNumerosVirtuelsDeNumeroDeNoeud(
                AParametres.NoeudParametres, document, AFichierNoeud, QString());
        } else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Modification && DocumentDuProprietaire(document)) {
            service->Modifier(document, QString(), flux);
        }
    });
}

void THttpSaisieProgramme::TraiterDocumentJoint(TNoeudXml ADocumentNoeud,
                                                std::vector<uint32_t>& ADocumentsASupprimer) {
    const TypeXmlEtatNoeud etat = Etat(ADocumentNoeud);
    const uint32_t document = Numero(FXmlDonnee->FDocumentJoint.get(), ADocumentNoeud);
    // Checked before the state is looked at, so the list of deletions receives none but the
    // owner's documents.
    if (!DocumentDuProprietaire(document)) return;
    AuMieux([&] {
        if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Modification) {
            QString nom;
            TXmlUtilitaireXi::GetLibelle(nom, ADocumentNoeud, QString());
            ServiceSaisieHttp<IServiceDocumentJoint>(*FBaseXi, Appel())->ModifierNom(document, nom);
        } else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Suppression) {
            ADocumentsASupprimer.push_back(document);
        }
    });
}

// Makes the change to the programme itself, then goes down to its services and contents, whatever
// the state: a programme left unchanged can still hold changed contents.
void THttpSaisieProgramme::TraiterProgramme(TParametresHttpSaisie& AParametres, TNoeudXml AProgrammeNoeud,
                                            uint32_t AProprietaire) {
    TNumero<TXiProgramme> programme = Numero(FXmlDonnee->FProgramme.get(), AProgrammeNoeud);
    const TypeXmlEtatNoeud etat = Etat(AProgrammeNoeud);
    // A programme to be created has no owner to compare yet, so it is exempt. For the others a
    // failed check also leaves out the services and contents beneath.
    if (etat != TypeXmlEtatNoeud::XmlEtatNoeud_Creation && !ProgrammeDuProprietaire(programme)) return;
    AuMieux([&] {
        const auto service = ServiceSaisieHttp<IServiceProgramme>(*FBaseXi, Appel());
        QString nom;
        TXmlUtilitaireXi::GetLibelle(nom, AProgrammeNoeud, QString());
        // Creation writes the new number into programme, which the action captures by reference;
        // the two loops below rely on it to attach the children.
        if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation)
            service->Creer(AProprietaire, nom, programme);
        else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Modification)
            service->ModifierNom(programme, nom);
        else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Suppression)
            service->SupprimerTableau(TCardinalDynArray{programme},
                                      TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
    for (TNoeudXml s : Enfants(AProgrammeNoeud, QStringLiteral("Service")))
        TraiterService(AParametres, s, programme);
    for (TNoeudXml c : Enfants(AProgrammeNoeud, QStringLiteral("Contenu"))) TraiterContenu(c, programme);
}

bool THttpSaisieProgramme::ProgrammeDuProprietaire(uint32_t AProgramme) {
    // The zero test comes first so that an ident designating no row cannot pass by matching an
    // owner that is itself 0.
    return AProgramme != 0 && RessourceDuProgramme(*FBaseXi, AProgramme) == FProprietaire;
}

bool THttpSaisieProgramme::DocumentDuProprietaire(uint32_t ADocument) {
    auto* documents = FBaseXi->Objet<TXiDocumentJoint>();
    const TypeDocumentJoint* document =
        documents ? documents->GetPointeurArticle(ADocument, TModeArticleAbsent::Nul) : nullptr;
    // FProprietaire must be set before this is called, which Traiter does ahead of its first loop.
    // A missing table or record counts as not owned.
    return document && document->NumeroRessource == FProprietaire;
}

TypeEnsembleCardinal THttpSaisieProgramme::Ressources(TNoeudXml ANoeud, const QString& ANom) {
    TypeEnsembleCardinal ressources;
    // Idents that designate no row are left out without an error: of three different publics with
    // one unknown, two remain.
    for (TNoeudXml n : Enfants(ANoeud, ANom))
        if (const uint32_t r = Numero(FXmlDonnee->FRessource.get(), n)) ressources.Add(r);
    return ressources;
}

// Links teaching services to a programme or removes the link. There is no change of an existing
// link: the page has to send a deletion and a creation. The caller has already checked or created
// the programme.
void THttpSaisieProgramme::TraiterService(TParametresHttpSaisie& AParametres, TNoeudXml AServiceNoeud,
                                          uint32_t AProgramme) {
    const TypeXmlEtatNoeud etat = Etat(AServiceNoeud);
    if (etat != TypeXmlEtatNoeud::XmlEtatNoeud_Creation && etat != TypeXmlEtatNoeud::XmlEtatNoeud_Suppression)
        return;
    uint32_t matiere = 0;
    // Set back to 0 on a failed read so that no half-read value reaches the service.
    if (!FXmlDonnee->FMatiere->GetNumeroNoeud(matiere, AServiceNoeud, QStringLiteral("Matiere"))) matiere = 0;
    const TypeEnsembleCardinal publics = Ressources(AServiceNoeud, QStringLiteral("Public"));
    const TypeEnsembleCardinal professeurs = Ressources(AServiceNoeud, QStringLiteral("Professeur"));
    AuMieux([&] {
        const auto service = ServiceSaisieHttp<IServiceProgramme>(*FBaseXi, Appel());
        if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation) {
            service->AssocierUnService(AProgramme, EnTableau(publics), EnTableau(professeurs), matiere);
        } else {
            // Found by its subject, publics, teachers and the owner of its programme.
            service->EnleverLeServiceAssocieI(
                ServiceAssocieExistant(*FBaseXi, AParametres.NumeroRecherche, professeurs, matiere, publics));
        }
    });
}

// Creates, changes or deletes one content of the programme, then treats the documents attached to
// it.
void THttpSaisieProgramme::TraiterContenu(TNoeudXml AContenuNoeud, uint32_t AProgramme) {
    TNumero<TXiProgrammeContenu> contenu = Numero(FXmlDonnee->FProgrammeContenu.get(), AContenuNoeud);
    const TypeXmlEtatNoeud etat = Etat(AContenuNoeud);
    // A content of another programme, and so maybe of another owner, is not this one's to change.
    if (etat != TypeXmlEtatNoeud::XmlEtatNoeud_Creation &&
        ProgrammeDuContenu(*FBaseXi, contenu) != AProgramme)
        return;
    if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation ||
        etat == TypeXmlEtatNoeud::XmlEtatNoeud_Modification) {
        QString nom, description;
        // The results of these reads are not tested and all the fields are written below, so a
        // change should carry the complete content and not just the field that differs.
        uint32_t ordre = 0, seances = 0;
        TXmlUtilitaireXi::GetLibelle(nom, AContenuNoeud, QString());
        TXmlUtilitaireProduit::GetString(description, AContenuNoeud, QStringLiteral("Descriptif"));
        TXmlUtilitaireProduit::GetCardinal(ordre, AContenuNoeud, QStringLiteral("Ordre"));
        TXmlUtilitaireProduit::GetCardinal(seances, AContenuNoeud, QStringLiteral("NbrSeances"));
        AuMieux([&] {
            const auto service = ServiceSaisieHttp<IServiceProgrammeContenu>(*FBaseXi, Appel());
            if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation)
                service->Creer(AProgramme, nom, contenu);
            else
                service->ModifierNom(contenu, nom);
            // One guard covers the whole sequence: if the description is refused, the name has
            // already been sent, but the order and the number of sessions are not. After a
            // creation these calls depend on the number it has just filled in.
            service->ModifierDescription(contenu, description);
            service->ModifierNoOrdre(contenu, int32_t(ordre), false);
            service->ModifierNbSeance(contenu, int32_t(seances));
        });
    } else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Suppression) {
        // Runs outside AuMieux, so an exception raised here ends the entry instead of being
        // swallowed.
        SupprimerContenus(Appel(), *FBaseXi, TCardinalDynArray{contenu});
    }
    // Comes after the creation so that the documents are attached to the number of the new
    // content.
    for (TNoeudXml d : Enfants(AContenuNoeud, QStringLiteral("DocumentJoint")))
        TraiterDocumentDuContenu(d, contenu);
}

void THttpSaisieProgramme::TraiterDocumentDuContenu(TNoeudXml ADocumentNoeud, uint32_t AContenu) {
    const uint32_t document = Numero(FXmlDonnee->FDocumentJoint.get(), ADocumentNoeud);
    const TypeXmlEtatNoeud etat = Etat(ADocumentNoeud);
    // Looked up outside any guard and before the state is tested, so a base without this service
    // fails the entry as soon as a content lists a document.
    const auto service = ServiceSaisieHttp<IServiceDocumentJoint>(*FBaseXi, Appel());
    // Creation here means attaching a document that already exists, possibly one uploaded by the
    // same entry, whose virtual number has been replaced by then. A refused attachment is
    // swallowed, unlike a refused detachment.
    if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation && DocumentDuProprietaire(document))
        AuMieux([&] { service->AjouterAuProgrammeContenu(document, AContenu); });
    else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Suppression && document != 0)
        // Not guarded: a refused detachment fails the whole entry, which is rolled back.
        service->EnleverAuProgrammeContenu(document, AContenu);
}

}  // namespace orv
