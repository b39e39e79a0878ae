/*
 * Keeps the staff table's keys and finds staff by name, login, single-sign-on identifier or user
 * copy. Three keys are filtered: for a given row, the index calls a routine that runs one of the
 * table's virtual tests and answers either unique or left out. The lookups must respect those
 * filters, because a row left out of a key can't be found through it.
 */
#include "model/reference/Personnel.h"

#include "model/values/RechercheTexte.h"

namespace orv {

namespace {

// Adapts a virtual test to the plain function the index expects. The call through the member
// pointer is still virtual, so the test of the derived class runs. ATable must have been passed as
// a TXiPersonnel_Base pointer, as the constructor does with this, because the cast from void
// checks nothing.
template <bool (TXiPersonnel_Base::*Test)(const TypePersonnel&) const>
int32_t DeclCleFiltree(const void* ATable, const void* ARecord) {
    const auto* table = static_cast<const TXiPersonnel_Base*>(ATable);
    return (table->*Test)(*static_cast<const TypePersonnel*>(ARecord)) ? cDeclCleUnique : cDeclHorsIndex;
}

}  // namespace

void GenrePersonnelEnChaine(TypeGenrePersonnel AGenre, QString& ATexte) {
    switch (AGenre) {
        case TypeGenrePersonnel::GP_Appariteur:
            ATexte = LoadResString(Type_GenrePersonnel_RS_Appariteur);
            break;
        case TypeGenrePersonnel::GP_CopieUtilisateur:
            ATexte = LoadResString(Type_GenrePersonnel_RS_Utilisateur);
            break;
    }
}

TXiPersonnel_Base::TXiPersonnel_Base(TXiCivilite* ACivilites, TXiCopieUtilisateur* ACopiesUtilisateur)
    : FCivilites(ACivilites), FCopiesUtilisateur(ACopiesUtilisateur) {
    // The routines ask the final class, which exists by the time the first row arrives.
    FCleNomPrenoms =
        CreerIndex<TCleNomPrenoms>(TypeDeclaration{&DeclCleFiltree<&TXiPersonnel_Base::AvecNom>, this});
    FCleIdentifiantConnexion = CreerIndex<TCleIdentifiantConnexion>(
        TypeDeclaration{&DeclCleFiltree<&TXiPersonnel_Base::AvecIdentifiantConnexion>, this});
    // Ushers share the external number 0 and would collide here if they weren't filtered out. For
    // the rest, the key allows one staff entry per user copy.
    FCleGenreNoTableExterne = CreerIndex<TCleGenreNoTableExterne>(
        TypeDeclaration{&DeclCleFiltree<&TXiPersonnel_Base::EstCopieUtilisateur>, this});
    // Not unique, so any number of rows may leave this identifier empty.
    FCleIdentifiantCAS = CreerIndex<TCleIdentifiantCAS>(false);
    FCleNumeroCivilite = CreerIndex<TCleNumeroCivilite>(false);
    FCleNoTableExterne = CreerIndex<TCleNoTableExterne>(false);
}

uint32_t TXiPersonnel::ChercherParNomPrenoms(const QString& ANom, const QString& APrenoms) {
    // Rows without a surname aren't in this key, so there is nothing to search for.
    if (ANom.isEmpty()) return 0;
    TypePersonnel cle;
    cle.Nom = ANom;
    cle.Prenoms = APrenoms;
    return FCleNomPrenoms->ChercherPremier(cle);
}

uint32_t TXiPersonnel::ChercherParGenreEtNoTableExterne(TypeGenrePersonnel AGenre, uint32_t ANoTableExterne) {
    // Ushers are absent from the key used below.
    if (AGenre == TypeGenrePersonnel::GP_Appariteur) return 0;
    TypePersonnel cle;
    cle.Genre = AGenre;
    cle.NoTableExterne = ANoTableExterne;
    return FCleGenreNoTableExterne->ChercherPremier(cle);
}

std::vector<uint32_t> TXiPersonnel::PersonnelsDeCopieUtilisateur(uint32_t ACopie) {
    TypePersonnel cle;
    // With 0 this gives the rows that stand for no user copy, ushers included.
    cle.NoTableExterne = ACopie;
    return FCleNoTableExterne->ListeNumerosCle(cle);
}

uint32_t TXiPersonnel::ChercherParIdentifiantConnexion(const QString& AIdentifiant) {
    return ChercherTexteExact<&TypePersonnel::IdentifiantConnexion>(FCleIdentifiantConnexion, AIdentifiant);
}

uint32_t TXiPersonnel::ChercherParIdentifiantCAS(const QString& AIdentifiant) {
    return ChercherTexteExact<&TypePersonnel::IdentifiantCAS>(FCleIdentifiantCAS, AIdentifiant);
}

bool TXiPersonnel::EstDuGenre(uint32_t n, TypeGenrePersonnel AGenre) const {
    // An absent number gives null and so counts as being of neither kind.
    const TypePersonnel* p = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return p && p->Genre == AGenre;
}

void TXiPersonnel::ListeAppariteurs(std::vector<uint32_t>& AListe) const {
    AListe.clear();
    // Goes through the whole table, as no key holds the ushers by kind. The numbers come from the
    // table itself, so each row exists.
    for (uint32_t n : Numeros())
        if (GetPointeurArticleExistant(n)->Genre == TypeGenrePersonnel::GP_Appariteur) AListe.push_back(n);
}

void TXiPersonnel::GenererIdentifiantConnexion(const QString& AProposition, QString& AIdentifiant) {
    // If "login" and "login2" are held, the proposal "login" gives "login3". The result is just
    // returned, not written to a row, so it must be stored before another one is generated.
    AIdentifiant =
        TexteLibreSurCle<&TypePersonnel::IdentifiantConnexion>(FCleIdentifiantConnexion, AProposition);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiPersonnel::~TXiPersonnel() = default;

}  // namespace orv
