/*
 * Offers subject operations that answer with a plain value where the service would raise. Writes
 * go through a local call to the subject service, with a fallback as the answer to a refusal: 0
 * for a new number, false for a changed field. Reads go straight to the base's tables and allow
 * for a table that is absent. Finding or making a subject by label joins the two, searching the
 * table before calling the service.
 */
#include "services/tables/SupMatiere.h"

#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

ORV_RESOURCESTRING(SupMatiere_RS_MatiereAPreciser, u"Matière à préciser");
ORV_RESOURCESTRING(SupMatiere_RS_MatiereReservationSalles, u"Réservation de salles");

namespace {

// A translation may leave a text empty: the built-in literal stands in for it.
QString TexteOuRepli(const TResourceString& ATexte, const char16_t* ARepli) {
    // Loaded at each call, so the text follows the resource as it stands then.
    const QString t = LoadResString(ATexte);
    return t.isEmpty() ? QString::fromUtf16(ARepli) : t;
}

}  // namespace

QString LibelleMatiereAPreciser() {
    return TexteOuRepli(SupMatiere_RS_MatiereAPreciser, u"Matière à preciser");
}

QString LibelleMatiereReservationSalles() {
    return TexteOuRepli(SupMatiere_RS_MatiereReservationSalles, u"Réservation de salles");
}

uint32_t CreerMatiereParService(TBaseXiOV& ABase, const QString& ACode, const QString& ALibelle,
                                TColor ACouleur) {
    // The third argument is the answer on refusal. MatiereParLibelle relies on 0 being no
    // subject's number to tell a failed creation from a new one.
    return AppelerServiceLocal<IServiceMatiere, TypeRepliAppelLocal::SurRefus>(
        ABase.ProxiesServices(), ContexteEnCours(), uint32_t(0), [&](IServiceMatiere& AService) {
            TNumero<TXiMatiere> cree;
            AService.Creer(ACode, ALibelle, ACouleur, cree);
            return cree;
        });
}

namespace {

// AAppel on the base's subject service; false when it refused.
template <class F>
bool ModifierParService(TBaseXiOV& ABase, F&& AAppel) {
    return AppelerServiceLocal<IServiceMatiere, TypeRepliAppelLocal::SurRefus>(
        ABase.ProxiesServices(), ContexteEnCours(), false, [&](IServiceMatiere& AService) {
            // True is reached only when AAppel returned normally; a refusal raised inside it skips
            // that line and the call answers its false argument.
            AAppel(AService);
            return true;
        });
}

}  // namespace

bool ModifierCodeMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ACode) {
    return ModifierParService(ABase, [&](IServiceMatiere& s) { s.ModifierCode(AMatiere, ACode); });
}

bool ModifierLibelleMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ALibelle) {
    return ModifierParService(ABase, [&](IServiceMatiere& s) { s.ModifierLibelle(AMatiere, ALibelle); });
}

bool ModifierNomCompletMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ANomComplet) {
    return ModifierParService(ABase,
                              [&](IServiceMatiere& s) { s.ModifierNomComplet(AMatiere, ANomComplet); });
}

bool ModifierIdentifiantMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& AIdentifiant) {
    return ModifierParService(ABase,
                              [&](IServiceMatiere& s) { s.ModifierIdentifiant(AMatiere, AIdentifiant); });
}

bool ModifierCoeffMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, uint32_t ACoeff) {
    return ModifierParService(ABase, [&](IServiceMatiere& s) { s.ModifierCoeff(AMatiere, ACoeff); });
}

bool ModifierMaxHeuresJourMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, int32_t AMaxHeuresJour) {
    return ModifierParService(ABase,
                              [&](IServiceMatiere& s) { s.ModifierMaxHeuresJour(AMatiere, AMaxHeuresJour); });
}

bool ModifierMaxHeuresHebdoMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, int32_t AMaxHeuresHebdo) {
    return ModifierParService(
        ABase, [&](IServiceMatiere& s) { s.ModifierMaxHeuresHebdo(AMatiere, AMaxHeuresHebdo); });
}

uint32_t ChercherMatiere(TBaseXiOV& ABase, const QString& ACode, const QString& ALibelle) {
    TXiMatiere* matieres = ABase.Objet<TXiMatiere>();
    return matieres ? matieres->ChercherCodeLibelle(ACode, ALibelle) : 0;
}

uint32_t MatiereParLibelle(TBaseXiOV& ABase, const QString& ALibelle, uint32_t ADefaut, TColor ACouleur) {
    // Must come first: an empty label would otherwise be searched with an empty code and, when not
    // found, created as a nameless subject.
    if (ALibelle.isEmpty()) return ADefaut;
    // The code searched is empty, so a subject with code "MA" and label "Maths" does not answer
    // for "Maths"; one without a code is then created. Searching first lets a second call with the
    // same label find that subject again.
    if (const uint32_t trouvee = ChercherMatiere(ABase, QString(), ALibelle)) return trouvee;
    // ACouleur serves only a new subject; one found above keeps its own colour.
    const uint32_t cree = CreerMatiereParService(ABase, QString(), ALibelle, ACouleur);
    return cree != 0 ? cree : ADefaut;
}

bool MatiereEstUtilisee(TBaseXiOV& ABase, uint32_t AMatiere) {
    TXiMatiere* matieres = ABase.Objet<TXiMatiere>();
    // What cannot be checked counts as used, so a caller that deletes only unused subjects leaves
    // it alone. This also keeps the later tests to live numbers.
    if (!matieres || AMatiere == 0 || !matieres->ArticleExiste(AMatiere)) return true;
    if (!matieres->EstSupprimable(AMatiere)) return true;
    if (auto* cours = ABase.Objet<TXiCours>()) {
        // Only whether the list is empty matters; the course numbers themselves are dropped.
        std::vector<uint32_t> liste;
        cours->ListerCoursDeMatiere(AMatiere, liste);
        if (!liste.empty()) return true;
    }
    // Reached only when neither the subject table nor the courses object. A base without this
    // history counts as having no use there.
    auto* historique = ABase.Objet<TXiDemandeReservationHistoriqueCours>();
    return historique && historique->EstMatiereUtilisee(AMatiere);
}

bool MatiereEstPubliee(TBaseXiOV& ABase, uint32_t AMatiere) {
    const TXiMatiere* matieres = ABase.Objet<TXiMatiere>();
    const TypeMatiere* m = nullptr;
    // The order matters: m is read only after the table was found and the lookup has set it.
    return matieres && matieres->TrouverPointeurArticle(AMatiere, m) && m->EstPublie;
}

}  // namespace orv
