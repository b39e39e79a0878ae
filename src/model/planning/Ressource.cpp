/*
 * Manages the table of resources, where teachers, groups, classes, class parts and rooms share one
 * record type told apart by Genre. The base constructor creates the indexes and keeps the
 * neighbouring tables and settings, which the default values are drawn from. New records get their
 * genre first, then the defaults that depend on it, then possibly an owner. Lists come either from
 * an index, through a blank record with the key field filled, or from a scan of the whole table
 * when a condition combines genre with another field.
 */
#include "model/planning/Ressource.h"

#include "model/values/RechercheTexte.h"

namespace orv {

namespace {

// Decides for each record whether it enters the login identifier index: as a unique key if
// AvecIdentifiantConnexion accepts it, otherwise not at all. Records without a login therefore
// never collide with each other. ATable must come from a TXiRessource_Base pointer, as the
// constructor passes it, because the cast from void* does no adjustment.
int32_t DeclCleIdentifiantConnexion(const void* ATable, const void* ARecord) {
    const auto* table = static_cast<const TXiRessource_Base*>(ATable);
    return table->AvecIdentifiantConnexion(*static_cast<const TypeRessource*>(ARecord)) ? cDeclCleUnique
                                                                                        : cDeclHorsIndex;
}

// Scans every article and keeps the numbers that pass ATest, in the order Numeros gives them. The
// cost grows with the whole table, not with the result. Earlier contents of AListe are dropped.
template <class Test>
void ListerSiRessource(const TXiRessource& ATable, std::vector<uint32_t>& AListe, Test ATest) {
    AListe.clear();
    for (uint32_t n : ATable.Numeros())
        if (ATest(*ATable.GetPointeurArticleExistant(n))) AListe.push_back(n);
}

}  // namespace

TypeGenreRessourceEx GenreRessourceEnGenreRessourceEx(TypeGenreRessource AGenre) {
    // With no default branch, compilers that check enum switches can report a genre added later
    // and not handled here. A value outside the enumeration falls through to InvalideEx.
    switch (AGenre) {
        case TypeGenreRessource::Professeur:
            return TypeGenreRessourceEx::ProfesseurEx;
        case TypeGenreRessource::Groupe:
            return TypeGenreRessourceEx::GroupeEx;
        case TypeGenreRessource::Classe:
            return TypeGenreRessourceEx::ClasseEx;
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            return TypeGenreRessourceEx::PartieEx;
        case TypeGenreRessource::Salle:
            return TypeGenreRessourceEx::SalleEx;
    }
    return TypeGenreRessourceEx::InvalideEx;
}

TypeGenresRessourcesEx GenresRessourceEnGenresRessourceEx(TypeListeGenreRessource AGenres) {
    TypeGenresRessourcesEx r;
    // Relies on the genres being numbered from 0 without gaps and on Salle being the last; a genre
    // placed after it would be skipped. TD and Option both become PartieEx, so a set holding the
    // two yields a single element.
    for (int g = 0; g <= int(TypeGenreRessource::Salle); ++g)
        if (AGenres.Contient(TypeGenreRessource(g)))
            r.Inclure(GenreRessourceEnGenreRessourceEx(TypeGenreRessource(g)));
    return r;
}

TXiRessource_Base::TXiRessource_Base(TParametresConfiguration* AParametresConfiguration,
                                     TParametresStatutProfesseur* AParametresStatutProfesseur,
                                     TXiCalendrier* ACalendriers, TXiCivilite* ACivilites,
                                     TXiCopieUtilisateur* ACopiesUtilisateur, TXiCoutHoraire* ACoutsHoraires,
                                     TXiLieu* ALieux, TXiPays* APays, TXiProvince* AProvinces,
                                     TXiSite* ASites, TXiStatutProfesseur* AStatuts)
    : FParametresConfiguration(AParametresConfiguration),
      FParametresStatutProfesseur(AParametresStatutProfesseur),
      FCalendriers(ACalendriers),
      FCivilites(ACivilites),
      FCopiesUtilisateur(ACopiesUtilisateur),
      FCoutsHoraires(ACoutsHoraires),
      FLieux(ALieux),
      FPays(APays),
      FProvinces(AProvinces),
      FSites(ASites),
      FStatuts(AStatuts) {
    // Keys on direct fields are types checked by the compiler. Those inside Adresse or Telephone
    // are text paths, so renaming such a field means changing the string here as well.
    FCleGenre = CreerIndex<TCleGenre>(false);
    FCleGenreNomPrenomCode = CreerIndex<TCleGenreNomPrenomCode>(false);
    FCleGenreCodeNom = CreerIndex<TCleGenreCodeNom>(false);
    FCleGenrePrenomNom = CreerIndex<TCleGenrePrenomNom>(false);
    FCleGenreEmail = CreerIndex<TCleGenreEmail>(false);
    FCleNom = CreerIndex<TCleNom>(false);
    FCleGenreNomCode = CreerIndex<TCleGenreNomCode>(false);
    FCleGenreIdent = CreerIndex<TCleGenreIdent>(false);
    FCleGenreCode = CreerIndex<TCleGenreCode>(false);
    FCleIdentifiant = CreerIndex<TCleIdentifiant>(false);
    FCleIdentifiantCAS = CreerIndex<TCleIdentifiantCAS>(false);
    FCleGenreIdentifiant = CreerIndex<TCleGenreIdentifiant>(false);
    FCleGenreIdentifiantCAS = CreerIndex<TCleGenreIdentifiantCAS>(false);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
    FCleVille = CreerIndex(false, {"Adresse.Ville"});
    FClePays = CreerIndex(false, {"Adresse.NumeroPays"});
    // The routine asks the final class, which exists by the time the first row arrives.
    FCleIdentifiantConnexion =
        CreerIndex<TCleIdentifiantConnexion>(TypeDeclaration{&DeclCleIdentifiantConnexion, this});
    FCleGenreIndicatif = CreerIndex(false, {"Genre", "Telephone.Portable.Indicatif"});
    FCleEffectifNomCode = CreerIndex<TCleEffectifNomCode>(false);
    FCleOccupationNomCode = CreerIndex<TCleOccupationNomCode>(false);
    FCleNumeroCalendrier = CreerIndex<TCleNumeroCalendrier>(false);
    FCleNumeroCivilite = CreerIndex<TCleNumeroCivilite>(false);
    FCleCoutHoraireDefaut = CreerIndex<TCleCoutHoraireDefaut>(false);
    FCleProvince = CreerIndex(false, {"Adresse.NumeroProvince"});
    FCleNumeroSite = CreerIndex<TCleNumeroSite>(false);
    FCleNumeroStatut = CreerIndex<TCleNumeroStatut>(false);
}

// The owner is set last because RemplirValeursDeGenre resets the record through the base class.
// Without a user copy table, the owner stays as the base class left it.
void TXiRessource::RemplirValeursParDefaut(TypeRessource& ARessource) {
    RemplirValeursDeGenre(ARessource);
    if (FCopiesUtilisateur) ARessource.Proprietaire = FCopiesUtilisateur->NumeroCopieUtilisateurConnecte();
}

// Expects Genre to be filled in by the caller; everything else may be overwritten. The
// neighbouring tables and settings may be null, in which case the related fields get 0 or keep
// their base default.
void TXiRessource::RemplirValeursDeGenre(TypeRessource& ARessource) {
    // Saved because the base class call may overwrite Genre, and the switch below depends on it.
    const TypeGenreRessource genre = ARessource.Genre;
    // The qualified name calls the base version; an unqualified call would reach the override in
    // this class, which calls this method again without end.
    TXiRessource_Base::RemplirValeursParDefaut(ARessource);
    ARessource.Genre = genre;
    ARessource.DomaineModifie = cDomainePlein;
    ARessource.EstPublie = true;
    switch (genre) {
        case TypeGenreRessource::Professeur: {
            ARessource.NumeroCivilite = 0;
            TypeStatutProfesseur s{};
            // Fills s with the default status and returns its number. Without a status table, s
            // keeps its initial values and the number is 0.
            const uint32_t statut = FStatuts ? FStatuts->LireStatutParDefaut(s) : 0;
            if (FParametresConfiguration && FParametresConfiguration->ActivationCFA())
                ARessource.QuotiteService = s.Quotite;
            if (FParametresStatutProfesseur)
                ARessource.NombreMoisDeTravail = FParametresStatutProfesseur->NbMoisParDefaut();
            ARessource.NumeroStatut = statut;
            ARessource.QuotiteT1 = s.T1;
            // T2 is derived from T1 by the coefficient of the status, so QuotiteT1 has to be set
            // before this line.
            ARessource.QuotiteT2 =
                FStatuts ? FStatuts->AppliquerCoefficient(statut, ARessource.QuotiteT1) : 0;
            // T3 is what remains of the service, so it must come after the three other quotas.
            // With a service of 1000, T1 at 600 and T2 at 250, T3 is 150.
            ARessource.QuotiteT3 = ARessource.QuotiteService - ARessource.QuotiteT1 - ARessource.QuotiteT2;
            ARessource.QuotiteT1MaxHebdo = s.MaxT1ParSemaine;
            ARessource.QuotiteT1MaxCycle = s.MaxT1ParCycle;
            if (FParametresConfiguration)
                ARessource.Telephone.Portable.Indicatif = FParametresConfiguration->IndicatifSMSDefaut();
            ARessource.AvecReceptionSMS = false;
            ARessource.AvecReceptionEMAIL = false;
            break;
        }
        case TypeGenreRessource::Classe:
            ARessource.NumeroCalendrier = FCalendriers ? FCalendriers->GetCalendrierParDefaut() : 0;
            ARessource.LiensSelonEleves = true;
            break;
        case TypeGenreRessource::Salle:
            ARessource.NombreSalles = 1;
            ARessource.Protection = TypeProtectionAcces::AccesLibre;
            ARessource.NumeroSite = FSites ? FSites->GetSiteParDefaut(cGenreDemandeSiteSalle) : 0;
            ARessource.AccessibleALAReservation = true;
            break;
        case TypeGenreRessource::Groupe:
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            break;
    }
    ARessource.Couleur = cCouleurRessourceParDefaut;
}

void TXiRessource::TrierParGenreCodeNom(const std::vector<uint32_t>& ANumeros,
                                        std::vector<uint32_t>& ATries) {
    FCleGenreCodeNom->TrierNumeros(ANumeros, ATries, false);
}

void TXiRessource::TrierParGenreNomCode(const std::vector<uint32_t>& ANumeros,
                                        std::vector<uint32_t>& ATries) {
    FCleGenreNomCode->TrierNumeros(ANumeros, ATries, false);
}

// An absent number gives Salle, the same answer as a real room, so a caller that needs to know
// whether the article exists must check that separately.
TypeGenreRessource TXiRessource::GetGenre(uint32_t n) const {
    const TypeRessource* r = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return r ? r->Genre : TypeGenreRessource::Salle;
}

// For a resource being created: the genre goes in first because the defaults depend on it, and the
// connected user becomes the owner.
void TXiRessource::InitialiserArticleDeGenre(TypeRessource& ARessource, TypeGenreRessource AGenre) {
    ARessource.Genre = AGenre;
    RemplirValeursParDefaut(ARessource);
}

// Same as InitialiserArticleDeGenre but without the owner: it calls RemplirValeursDeGenre
// directly, so the connected user is not recorded on the article.
void TXiRessource::InitialiserArticleLuDeGenre(TypeRessource& ARessource, TypeGenreRessource AGenre) {
    ARessource.Genre = AGenre;
    RemplirValeursDeGenre(ARessource);
}

// The number must exist, since the article is dereferenced to read its genre.
TypeRessourceEx TXiRessource::GetRessourceEx(uint32_t n) const {
    TypeRessourceEx r;
    r.Init(GenreRessourceEnGenreRessourceEx(GetPointeurArticleExistant(n)->Genre), n);
    return r;
}

void TXiRessource::ListerRessourcesDeGenre(TypeGenreRessource AGenre, std::vector<uint32_t>& AListe) {
    TypeRessource cle;
    cle.Genre = AGenre;
    AListe = FCleGenre->ListeNumerosCle(cle);
}

void TXiRessource::ListerRessourcesDeGenres(TypeListeGenreRessource AGenres, std::vector<uint32_t>& AListe) {
    // A resource has one genre: the lists of two genres never share a number.
    AListe.clear();
    TypeRessource cle;
    // The result is grouped by genre in enumeration order, so numbers ascend at best within a
    // group, not over the whole list. If rooms 3 and 8 and class 5 are asked for, 5 comes before 3
    // and 8.
    for (int g = 0; g <= int(TypeGenreRessource::Salle); ++g) {
        if (!AGenres.Contient(TypeGenreRessource(g))) continue;
        cle.Genre = TypeGenreRessource(g);
        const std::vector<uint32_t> deGenre = FCleGenre->ListeNumerosCle(cle);
        AListe.insert(AListe.end(), deGenre.begin(), deGenre.end());
    }
}

// Gets the count from the genre index without building the list of numbers.
int32_t TXiRessource::NombreRessourcesDeGenre(TypeGenreRessource AGenre) {
    TypeRessource cle;
    cle.Genre = AGenre;
    return FCleGenre->NombreCle(cle);
}

// Searches for a free text starting from ABase in the login identifier index, so only the logins
// of records admitted by DeclCleIdentifiantConnexion are compared.
QString TXiRessource::ProposerNomLibre(const QString& ABase) {
    return TexteLibreSurCle<&TypeRessource::IdentifiantConnexion>(FCleIdentifiantConnexion, ABase);
}

QString TXiRessource::GetIdentifiant(uint32_t n) const {
    const TypeRessource* r = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!r) return QString();
    // A single space stands for an existing resource with no identifier, which keeps it distinct
    // from the empty string returned for an absent number. Callers must not take the space for a
    // real identifier.
    return r->Identifiant.isEmpty() ? QStringLiteral(" ") : r->Identifiant;
}

// The genre test matters because NumeroCivilite is a field of the shared record, so other genres
// carry it too.
void TXiRessource::ListerProfesseursDeCivilite(uint32_t c, std::vector<uint32_t>& AListe) const {
    ListerSiRessource(*this, AListe, [c](const TypeRessource& r) {
        return r.Genre == TypeGenreRessource::Professeur && r.NumeroCivilite == c;
    });
}

void TXiRessource::ListerProfesseursDeStatut(uint32_t s, std::vector<uint32_t>& AListe) const {
    ListerSiRessource(*this, AListe, [s](const TypeRessource& r) {
        return r.Genre == TypeGenreRessource::Professeur && r.NumeroStatut == s;
    });
}

void TXiRessource::ListerSallesDeSite(uint32_t s, std::vector<uint32_t>& AListe) const {
    ListerSiRessource(*this, AListe, [s](const TypeRessource& r) {
        return r.Genre == TypeGenreRessource::Salle && r.NumeroSite == s;
    });
}

// Parts cover both TD and Option. Groups are left out even if their NumeroCalendrier matches.
void TXiRessource::ListerClassesEtPartiesDeCalendrier(uint32_t c, std::vector<uint32_t>& AListe) const {
    ListerSiRessource(*this, AListe, [c](const TypeRessource& r) {
        return (r.Genre == TypeGenreRessource::Classe || r.Genre == TypeGenreRessource::TD ||
                r.Genre == TypeGenreRessource::Option) &&
               r.NumeroCalendrier == c;
    });
}

// Unlike the scans above, this and the address lookups below need no genre test: the index on the
// single field is enough, and resources of different genres can appear together in the result.
void TXiRessource::ListerRessourcesDeProprietaire(uint32_t u, std::vector<uint32_t>& AListe) {
    TypeRessource cle;
    cle.Proprietaire = u;
    AListe = FCleProprietaire->ListeNumerosCle(cle);
}

void TXiRessource::ListerRessourcesDeVille(uint32_t l, std::vector<uint32_t>& AListe) {
    TypeRessource cle;
    cle.Adresse.Ville = l;
    AListe = FCleVille->ListeNumerosCle(cle);
}

void TXiRessource::ListerRessourcesDePays(uint32_t p, std::vector<uint32_t>& AListe) {
    TypeRessource cle;
    cle.Adresse.NumeroPays = p;
    AListe = FClePays->ListeNumerosCle(cle);
}

void TXiRessource::ListerRessourcesDeProvince(uint32_t p, std::vector<uint32_t>& AListe) {
    TypeRessource cle;
    cle.Adresse.NumeroProvince = p;
    AListe = FCleProvince->ListeNumerosCle(cle);
}

}  // namespace orv
