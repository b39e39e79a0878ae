// The teaching programmes edited in a web space (entry kind 3): the teacher's documents
// (uploaded as named streams of the call, renamed, deleted), programmes, the teaching
// services they are associated with, their contents and the documents linked to those.
// Every change is best effort: a refusal is swallowed and the entry goes on, and the
// handler answers nil. Only the detachment of a document from a content makes the whole
// entry fail (its exception leaves the handler and the entry is rolled back).
//
// The owner of what is created: the signing teacher in the teachers' space, the teacher
// "RessourceInternet" names in the secretariat's. Critical refusals: "Genre espace
// incorrect !" (any other space), "Genre ressource internet incorrect !" (secretariat
// without a teacher).
#pragma once

#include <cstdint>
#include <vector>

#include "services/web/SaisieHttp.h"

namespace orv {

class THttpSaisieProgramme : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;

private:
    void TraiterFichier(TParametresHttpSaisie& AParametres, TNoeudXml AFichierNoeud, uint32_t AProprietaire);
    void TraiterDocumentJoint(TNoeudXml ADocumentNoeud, std::vector<uint32_t>& ADocumentsASupprimer);
    void TraiterProgramme(TParametresHttpSaisie& AParametres, TNoeudXml AProgrammeNoeud,
                          uint32_t AProprietaire);
    void TraiterService(TParametresHttpSaisie& AParametres, TNoeudXml AServiceNoeud, uint32_t AProgramme);
    void TraiterContenu(TNoeudXml AContenuNoeud, uint32_t AProgramme);
    void TraiterDocumentDuContenu(TNoeudXml ADocumentNoeud, uint32_t AContenu);
    // The resources of the children ANom, sorted, without duplicates, those designating
    // no resource dropped.
    TypeEnsembleCardinal Ressources(TNoeudXml ANoeud, const QString& ANom);
    // Whether the programme, or the document, is the entry's owner's.
    bool ProgrammeDuProprietaire(uint32_t AProgramme);
    bool DocumentDuProprietaire(uint32_t ADocument);

    uint32_t FProprietaire = 0;
};

}  // namespace orv
