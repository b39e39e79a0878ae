#include "model/users/CopieUtilisateur.h"

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

// The civility of users-base user n; empty when the users base does not hold it.
QString CiviliteDeUtilisateur(uint32_t n) {
    const TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const TypeUtilisateur* u =
        utilisateurs ? utilisateurs->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
    return u ? u->Civilite : QString();
}

}  // namespace

TXiCopieGroupeUtilisateur_Base::TXiCopieGroupeUtilisateur_Base() {
    FCleNom = CreerIndex<TCleNom>(false);
    FCleNoOriginal = CreerIndex<TCleNoOriginal>(false);
}

uint32_t TXiCopieGroupeUtilisateur::GetCopieDuGroupe(uint32_t AGroupe) {
    TypeCopieGroupeUtilisateur cle;
    cle.NoOriginal = AGroupe;
    return FCleNoOriginal->ChercherPremier(cle);
}

uint32_t TXiCopieGroupeUtilisateur::ChercherParNom(const QString& ANom) {
    if (ANom.isEmpty()) return 0;
    TypeCopieGroupeUtilisateur cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

TXiCopieUtilisateur_Base::TXiCopieUtilisateur_Base() {
    FCleNomPrenom = CreerIndex<TCleNomPrenom>(false);
    FCleNoOriginal = CreerIndex<TCleNoOriginal>(false);
    FCleNoCopieGroupe = CreerIndex<TCleNoCopieGroupe>(false);
}

uint32_t TXiCopieUtilisateur::GetCopieDeUtilisateur(uint32_t AUtilisateur) {
    // Copies made before their user was known hold 0; they copy nobody.
    if (AUtilisateur == 0) return 0;
    TypeCopieUtilisateur cle;
    cle.NoOriginal = AUtilisateur;
    return FCleNoOriginal->ChercherPremier(cle);
}

uint32_t TXiCopieUtilisateur::ChercherParNomPrenom(const QString& ANom, const QString& APrenom) {
    if (ANom.isEmpty()) return 0;
    TypeCopieUtilisateur cle;
    cle.Nom = ANom;
    cle.Prenom = APrenom;
    return FCleNomPrenom->ChercherPremier(cle);
}

uint32_t TXiCopieUtilisateur::NumeroCopieUtilisateurConnecte() {
    // The caller's copy; nobody's (0) for a caller the users base does not know. The server's
    // own work runs as the supervisor, hence with his copy.
    const uint32_t utilisateur = FUtilisateurConnecte ? FUtilisateurConnecte->GetNumeroArticle() : 0;
    return utilisateur != 0 ? GetCopieDeUtilisateur(utilisateur) : 0;
}

QString TXiCopieUtilisateur::NomComplet(uint32_t ACopie) {
    const TypeCopieUtilisateur* copie = GetPointeurArticle(ACopie, TModeArticleAbsent::Nul);
    if (!copie || copie->Nom.isEmpty()) return {};
    const QString civilite = CiviliteDeUtilisateur(copie->NoOriginal);
    return Rogner(QString(civilite + Format(u" %s %s", {copie->Nom, copie->Prenom})));
}

std::vector<uint32_t> TXiCopieUtilisateur::CopiesDuGroupe(uint32_t AGroupe) {
    TypeCopieUtilisateur cle;
    cle.NoCopieGroupe = AGroupe;
    return FCleNoCopieGroupe->ListeNumerosCle(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiCopieGroupeUtilisateur::~TXiCopieGroupeUtilisateur() = default;
TXiCopieUtilisateur::~TXiCopieUtilisateur() = default;

}  // namespace orv
