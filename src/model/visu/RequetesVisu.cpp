/*
 * Builds the display texts, colours and sort orders of planning objects from the base's tables. A
 * label method reads its record, joins the pieces its options ask for and falls back to the plain
 * name unless the options forbid it; an unknown number gives an empty text, while the course
 * methods need an existing course. Simple sorts are left to the collections. Sorts over several
 * texts fill a TTableTriVisu row by row, then TrierTableVisu turns the rows into byte keys, so the
 * rows must be complete and aligned before it runs. What a sort gathers about classes and
 * partitions lives for that call alone.
 */
#include "model/visu/RequetesVisu.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/RessourceEx.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "platform/Locale.h"

namespace orv {

// Used by DureeEnTexte when the caller passes an empty separator.
ORV_RESOURCESTRING(RequetesVisu_RS_SeparateurHeures, u"h");
// Stands in for the name of a partition that is unnamed or not found.
ORV_RESOURCESTRING(RequetesVisu_RS_Options, u"Options");
ORV_RESOURCESTRING(RequetesVisu_RS_EnseignantInconnu, u"Enseignant inconnu");
// The end of a run of weeks: "au 12 sept.".
ORV_RESOURCESTRING(RequetesVisu_RS_FormatDates, u"au dd mmm");

namespace {

using enum TypeParametreAffichage;

// Appends APiece to ATexte after ASeparateur, or makes it the text when the text is empty.
void JoindreVisu(QString& ATexte, const QString& ASeparateur, const QString& APiece) {
    // An empty APiece still adds the separator to a text already begun, so a caller that wants no
    // dangling separator tests the piece first.
    if (ATexte.isEmpty())
        ATexte = APiece;
    else
        ATexte += ASeparateur + APiece;
}

// The collections' sorts work on std::vector while the display methods exchange TCardinalDynArray;
// this copy and the next convert between the two.
std::vector<uint32_t> VersVecteurVisu(const TCardinalDynArray& ANumeros) {
    return std::vector<uint32_t>(ANumeros.begin(), ANumeros.end());
}

TCardinalDynArray VersTableauVisu(const std::vector<uint32_t>& ANumeros) {
    return TCardinalDynArray(ANumeros.begin(), ANumeros.end());
}

// These two kinds belong to a class through a partition, and the class methods treat them alike.
bool EstPartieVisu(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

// The entries of one sort for display, each with its number, its colour and as many
// texts as the others (one row of Cellules each, naming texts that rows may share),
// ordered as TComparerRessource does: colours first, then text after text without case.
struct TTableTriVisu {
    // Texts per row. Row i occupies Cellules from i * Colonnes, so Cellules must hold exactly
    // Numeros.size() * Colonnes entries when the table is sorted.
    size_t Colonnes = 0;
    // Runs parallel to Couleurs: the same index is the same row in both.
    std::vector<uint32_t> Numeros;
    std::vector<int32_t> Couleurs;
    std::vector<QString> Textes;
    // Indexes into Textes, row after row. Repeating an index shares the text and the sort key made
    // from it.
    std::vector<uint32_t> Cellules;

    // Equal texts are not looked up: a caller that wants to share one keeps the index returned
    // here.
    uint32_t Texte(const QString& ATexte) {
        Textes.push_back(ATexte);
        return uint32_t(Textes.size() - 1);
    }
    // Opens the row without its texts. The caller must then add exactly Colonnes cells, or the
    // rows that follow are read out of step.
    void Ajouter(uint32_t ANumero, int32_t ACouleur) {
        Numeros.push_back(ANumero);
        Couleurs.push_back(ACouleur);
    }
    // Exactly ANombre texts, the missing ones empty, so that the rows stay aligned.
    void AjouterTextes(const TypeListeString& ATextes, int32_t ANombre) {
        // Texts beyond ANombre are dropped. With ANombre 3 and two texts, the third cell names a
        // new empty text.
        for (int32_t i = 0; i < ANombre; ++i)
            Cellules.push_back(Texte(i < ATextes.Count() ? ATextes.GetVal(i) : QString()));
    }
};

// The numbers in sort order; equal entries keep their order. Each entry gets one key,
// compared byte by byte: the colour's four bytes (signed order made unsigned), then a
// key per text. A column takes the cheapest kind of key all its texts have: plain,
// Latin, else the collator's, made once per text. The keys lie end to end in one buffer.
TCardinalDynArray TrierTableVisu(const TTableTriVisu& ATable) {
    const size_t n = ATable.Numeros.size(), k = ATable.Colonnes, textes = ATable.Textes.size();
    // The order matters: the kinds go from cheapest to costliest, so std::max picks the one a
    // column needs.
    enum : char { Simple, Latine, Collation };
    // The plain key of every text, end to end, and whether it is a plain text.
    std::vector<qsizetype> debutsSimples(textes + 1);
    // A text's slot is its length plus one byte. Texts of 3 and 5 characters give the offsets 0, 4
    // and 10, the last being the size of the whole buffer.
    for (size_t t = 0; t < textes; ++t) debutsSimples[t + 1] = debutsSimples[t] + ATable.Textes[t].size() + 1;
    QByteArray simples(debutsSimples[textes], Qt::Uninitialized);
    std::vector<char> genreTexte(textes, Simple);
    // A refused text is marked Latin for the time being; whether it really has a Latin key is
    // tried later, and only if its column still needs one.
    for (size_t t = 0; t < textes; ++t)
        if (!EcrireCleTriSimple(ATable.Textes[t], simples.data() + debutsSimples[t])) genreTexte[t] = Latine;
    // The Latin and collation keys when a column needs them, end to end too.
    QByteArray autres;
    // A start of -1 means the key is not made yet. Offsets are kept rather than pointers because
    // autres grows as keys are added and may move in memory.
    std::vector<std::pair<qsizetype, qsizetype>> cleAutre(textes, {-1, 0});
    std::vector<std::pair<qsizetype, qsizetype>> cleCollation(textes, {-1, 0});
    // Makes the Latin key of a text at most once and tells whether it has one. A refusal is
    // remembered as Collation, so the text is not tried again when another cell or column uses it.
    const auto latine = [&](uint32_t t) {
        if (cleAutre[t].first < 0 && genreTexte[t] != Collation) {
            const qsizetype debut = autres.size();
            if (AjouterCleTriLatine(ATable.Textes[t], autres))
                cleAutre[t] = {debut, autres.size() - debut};
            else
                genreTexte[t] = Collation;
        }
        return genreTexte[t] != Collation;
    };
    // A column has one kind of key for all its rows, so a single costlier text raises the whole
    // column.
    std::vector<char> genreColonne(k, Simple);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < k; ++c)
            genreColonne[c] = std::max(genreColonne[c], genreTexte[ATable.Cellules[i * k + c]]);
    // A Latin column is confirmed text by text, its plain texts included, because they need a
    // Latin key as well there. The first refusal moves the column to Collation and ends its loop.
    for (size_t c = 0; c < k; ++c)
        if (genreColonne[c] == Latine)
            for (size_t i = 0; i < n && genreColonne[c] == Latine; ++i)
                if (!latine(ATable.Cellules[i * k + c])) genreColonne[c] = Collation;
    // This pass adds up the key sizes and the next one writes the keys into a buffer allocated
    // once. Both must choose the same key for a cell, or the writing would overrun the buffer. The
    // 4 is the colour's bytes.
    qsizetype taille = 4 * qsizetype(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < k; ++c) {
            const uint32_t t = ATable.Cellules[i * k + c];
            switch (genreColonne[c]) {
                case Simple:
                    taille += debutsSimples[t + 1] - debutsSimples[t];
                    break;
                case Latine:
                    taille += cleAutre[t].second;
                    break;
                default:
                    // Made when first met and kept by text index, so a class name shared by twenty
                    // parts goes through the collator once.
                    if (cleCollation[t].first < 0) {
                        const qsizetype debut = autres.size();
                        AjouterCleTriTexte(ATable.Textes[t], autres);
                        cleCollation[t] = {debut, autres.size() - debut};
                    }
                    taille += cleCollation[t].second;
            }
        }
    QByteArray cles(taille, Qt::Uninitialized);
    char* d = cles.data();
    std::vector<qsizetype> debuts(n + 1);
    for (size_t i = 0; i < n; ++i) {
        debuts[i] = d - cles.data();
        // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and
        // 0 becomes 0x80000000, so -1 still comes first.
        const uint32_t couleur = uint32_t(ATable.Couleurs[i]) ^ 0x80000000u;
        // The highest byte goes first, since memcmp decides on the first byte that differs.
        for (int decalage = 24; decalage >= 0; decalage -= 8) *d++ = char(uint8_t(couleur >> decalage));
        for (size_t c = 0; c < k; ++c) {
            const uint32_t t = ATable.Cellules[i * k + c];
            const auto [debut, longueur] =
                genreColonne[c] == Simple
                    ? std::pair{debutsSimples[t], debutsSimples[t + 1] - debutsSimples[t]}
                : genreColonne[c] == Latine ? cleAutre[t]
                                            : cleCollation[t];
            // Plain keys lie in simples, the two other kinds in autres; an offset has a meaning in
            // its own buffer alone.
            const char* source = genreColonne[c] == Simple ? simples.constData() : autres.constData();
            d = std::copy(source + debut, source + debut + longueur, d);
        }
    }
    // One entry more than the rows, so that debuts[A + 1] also closes the last row.
    debuts[n] = d - cles.data();
    const auto avant = [&](uint32_t A, uint32_t B) {
        const char* a = cles.constData() + debuts[A];
        const char* b = cles.constData() + debuts[B];
        const size_t la = size_t(debuts[A + 1] - debuts[A]), lb = size_t(debuts[B + 1] - debuts[B]);
        // memcmp compares bytes as unsigned values. When one key is the beginning of the other,
        // the shorter comes first, which keeps the order strict as the sort requires.
        if (const int r = std::memcmp(a, b, std::min(la, lb))) return r < 0;
        return la < lb;
    };
    // Row indexes are sorted rather than the keys, which stay where they are in the buffer.
    std::vector<uint32_t> ordre(n);
    for (size_t i = 0; i < n; ++i) ordre[i] = uint32_t(i);
    // The sort must be stable for rows with equal keys to stay in the order they were added.
    std::stable_sort(ordre.begin(), ordre.end(), avant);
    TCardinalDynArray r;
    r.reserve(qsizetype(n));
    for (const uint32_t i : ordre) r.append(ATable.Numeros[i]);
    return r;
}

}  // namespace

QString NomPartitionSansNomPourTri() {
    // A run of z puts an unnamed partition after ordinary names instead of ahead of them, where an
    // empty text would go.
    return QString(43, u'z');
}

// Bit 0 of the options is the one read: 1 or 3 sorts by code before name, 0 or 2 by name before
// code. The collection does the sorting into a vector, which is then copied to ATriees.
void TrierRessourcesParCle(TXiRessource* ARessources, const TCardinalDynArray& ARessourcesATrier,
                           TCardinalDynArray& ATriees, uint32_t AOptionsTri) {
    std::vector<uint32_t> tries;
    if (AOptionsTri & 1)
        ARessources->TrierParGenreCodeNom(VersVecteurVisu(ARessourcesATrier), tries);
    else
        ARessources->TrierParGenreNomCode(VersVecteurVisu(ARessourcesATrier), tries);
    ATriees = VersTableauVisu(tries);
}

// --- subjects, typologies, cancellations, families, sites ---

void TRequetesVisuMatiere::GetLibelleEtCouleur(uint32_t AMatiere, const TypeParametresAffichage& AOptions,
                                               TColor& ACouleur, const QString& ASeparateur,
                                               QString& ATexte) {
    ATexte.clear();
    // White is what the caller gets for an unknown subject.
    ACouleur = TColor(0xFFFFFF);
    const TypeMatiere* m = FMatieres->GetPointeurArticle(AMatiere, TModeArticleAbsent::Nul);
    if (!m) return;
    // No test for an empty code is needed: the text then stays empty and the next piece starts it
    // without a separator. Code "MA" and name "Maths" with " - " give "MA - Maths", an empty code
    // gives "Maths".
    if (AOptions.Contient(PAI_Code)) ATexte = m->CodeMatiere;
    if (AOptions.Contient(PAI_Nom) && !m->Libelle.isEmpty()) JoindreVisu(ATexte, ASeparateur, m->Libelle);
    if (AOptions.Contient(PAI_LibelleLong) && !m->NomComplet.isEmpty())
        JoindreVisu(ATexte, ASeparateur, m->NomComplet);
    ACouleur = m->CouleurMatiere;
    // Reached with an empty text when no piece was asked for or those asked for were empty.
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = m->Libelle;
}

void TRequetesVisuMatiere::GetLibelle(uint32_t AMatiere, const TypeParametresAffichage& AOptions,
                                      const QString& ASeparateur, QString& ATexte) {
    // Needed for the call and then dropped; the called method sets it before anything else can
    // return.
    TColor couleur;
    GetLibelleEtCouleur(AMatiere, AOptions, couleur, ASeparateur, ATexte);
}

void TRequetesVisuTypologieCours::GetLibelle(uint32_t ATypologie, bool AVidePourAucun, QString& ATexte) {
    ATexte.clear();
    const TypeTypologieCours* t = FTypologies->GetPointeurArticle(ATypologie, TModeArticleAbsent::Nul);
    if (!t) return;
    // The "none" typology is a record like the others, but its text comes from NomTypologieAucune
    // and not from its Nom field.
    if (!FTypologies->EstTypologieAucune(ATypologie))
        ATexte = t->Nom;
    else if (!AVidePourAucun)
        TXiTypologieCours::NomTypologieAucune(ATexte);
}

void TRequetesVisuAnnulationCours::GetLibelleTypologie(uint32_t AAnnulation, QString& ATexte) {
    ATexte.clear();
    // Passing true leaves the text empty for the "none" typology, so such a cancellation shows
    // nothing.
    if (const TypeAnnulationCours* a = FAnnulations->GetPointeurArticle(AAnnulation, TModeArticleAbsent::Nul))
        FVisuTypologies->GetLibelle(a->NumeroTypologie, true, ATexte);
}

void TRequetesVisuAnnulationCours::GetLibelleMotif(uint32_t AAnnulation, QString& ATexte) {
    ATexte.clear();
    // Two lookups in a row, cancellation then reason; if either record is absent the text stays
    // empty.
    if (const TypeAnnulationCours* a = FAnnulations->GetPointeurArticle(AAnnulation, TModeArticleAbsent::Nul))
        if (const TypeMotifAnnulation* m =
                FMotifs->GetPointeurArticle(a->NumeroMotifAnnulation, TModeArticleAbsent::Nul))
            ATexte = m->Libelle;
}

QString TRequetesVisuFamille::GetNomFamille(uint32_t AFamille) {
    const TypeFamille* f = FFamilles->GetPointeurArticle(AFamille, TModeArticleAbsent::Nul);
    return f ? f->Nom : QString();
}

QString TRequetesVisuFamille::GetNomSousFamille(uint32_t ASousFamille) {
    const TypeSousFamille* f = FSousFamilles->GetPointeurArticle(ASousFamille, TModeArticleAbsent::Nul);
    return f ? f->Nom : QString();
}

void TRequetesVisuSites::GetNomsSites(const TCardinalDynArray& ASites, QString& ATexte) {
    ATexte.clear();
    std::vector<uint32_t> tries;
    // The names come out in the order of this sort, not in that of ASites.
    FSites->TrierParNom(VersVecteurVisu(ASites), tries);
    for (const uint32_t s : tries) JoindreVisu(ATexte, QStringLiteral(", "), FSites->GetNomSite(s));
}

// --- durations and courses ---

void TRequetesVisuParametresTemps::DureeEnTexte(int32_t ADemiPlaces, QString& ATexte,
                                                const QString& ASeparateur) {
    // Minutes reached after each half-place of an hour, so a table has twice as many entries as
    // there are places per hour. With four places a half-place is seven and a half minutes, shown
    // without its fraction: 07, 22, 37, 52.
    static const char* const cMinutes6[] = {"00", "05", "10", "15", "20", "25",
                                            "30", "35", "40", "45", "50", "55"};
    static const char* const cMinutes4[] = {"00", "07", "15", "22", "30", "37", "45", "52"};
    static const char* const cMinutes2[] = {"00", "15", "30", "45"};
    static const char* const cMinutes1[] = {"00", "30"};
    ATexte.clear();
    const QString separateur =
        ASeparateur.isEmpty() ? LoadResString(RequetesVisu_RS_SeparateurHeures) : ASeparateur;
    const char* const* minutes = nullptr;
    int32_t demiPlacesParHeure = 0;
    // The table and the count of half-places must be changed together: the count is the table's
    // length and bounds the index below. Any other number of places per hour leaves the text
    // empty.
    switch (FTemps->PlacesParHeure()) {
        case 6:
            minutes = cMinutes6;
            demiPlacesParHeure = 12;
            break;
        case 4:
            minutes = cMinutes4;
            demiPlacesParHeure = 8;
            break;
        case 2:
            minutes = cMinutes2;
            demiPlacesParHeure = 4;
            break;
        case 1:
            minutes = cMinutes1;
            demiPlacesParHeure = 2;
            break;
        default:
            return;
    }
    // A negative duration would give a negative remainder, hence an index before the table.
    if (ADemiPlaces < 0) return;
    // With four places per hour, 13 half-places give 13 / 8 = 1 hour and entry 13 % 8 = 5, so
    // "1h37" with the default separator, then " 1h37" once padded.
    ATexte = QString::number(ADemiPlaces / demiPlacesParHeure) + separateur +
             QLatin1StringView(minutes[ADemiPlaces % demiPlacesParHeure]);
    // Single-digit hours line up with double-digit ones.
    if (QStringView(ATexte).mid(1).startsWith(separateur)) ATexte.prepend(u' ');
}

void TRequetesVisuParametresTemps::DureeEnTexteSimple(int32_t ADemiPlaces, QString& ATexte,
                                                      const QString& ASeparateur) {
    DureeEnTexte(ADemiPlaces, ATexte, ASeparateur);
}

void TRequetesVisuCours::GetDureeEnTexte(uint32_t ACours, QString& ATexte) {
    // The pointer is used without a test, so ACours must be the number of an existing course.
    const TypeCours* c = FCours->GetPointeurArticleExistant(ACours);
    // The course counts places and DureeEnTexte half-places, hence the factor 2. Three places at
    // two per hour make 6 half-places, shown as " 1h30".
    FVisuTemps->DureeEnTexte(2 * c->Duree, ATexte);
}

void TRequetesVisuCours::GetLibelleModifiant(TypeGenreModifiant AGenre, uint32_t ANumero, QString& ATexte,
                                             const TypeParametresAffichage& AOptions) {
    ATexte.clear();
    // Another kind of author matches no case and leaves the text empty.
    switch (AGenre) {
        case TypeGenreModifiant::dmUtilisateur:
            ATexte = FCopiesUtilisateurs->NomComplet(ANumero);
            break;
        case TypeGenreModifiant::dmRessource:
            FVisuProfesseur->GetLibelle(ANumero, AOptions, QStringLiteral(" - "), ATexte);
            // Covers any empty label, whether the teacher is not found or the options leave
            // nothing to show.
            if (ATexte.isEmpty()) ATexte = LoadResString(RequetesVisu_RS_EnseignantInconnu);
            break;
    }
}

void TRequetesVisuCours::GetTexteDates(uint32_t ACours, const TypeDomaine& ADomaine, QString& ATexte) {
    const TypeCours* c = FCours->GetPointeurArticleExistant(ACours);
    const QString format = LoadResString(RequetesVisu_RS_FormatDates);
    // A course with no place yet has no day of its own, so its dates run from the first working
    // day to the last.
    if (c->Place == FTemps->PlaceIndefinie()) {
        // The weeks already given to the course win, and its potential weeks serve when there are
        // none. The parentheses make ADomaine apply to whichever is chosen.
        const TypeDomaine semaines =
            (c->DomaineCours.EstVide() ? c->DomainePotentiel : c->DomaineCours) * ADomaine;
        const TJoursOuvres* jours = FTemps->JoursOuvres();
        ATexte = TMethodesDomaineOV::ToStrDatesOV(semaines, jours->RecupererLePremierJourOuvre(),
                                                  FTemps->PremiereDate(),
                                                  jours->RecupererLeDernierJourOuvre(), format);
    } else {
        // A placed course falls on one day, passed below as both the first and the last day of the
        // week.
        const int jour = FRequetesTemps->PlaceDansLaGrilleEnJourOV(c->Place);
        ATexte = TMethodesDomaineOV::ToStrDatesOV(c->DomaineCours * ADomaine, jour, FTemps->PremiereDate(),
                                                  jour, format);
    }
}

// --- classes and parts ---

void TRequetesVisuClasse::GetLibelleEtCouleurs(uint32_t ARessource, const TypeParametresAffichage& AOptions,
                                               TColor& ACouleurClasse, TColor& ACouleurPartie,
                                               const QString& ASeparateur, QString& ATexte) {
    ATexte.clear();
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    // The colours are left untouched for an unknown resource, so callers must give them a value
    // beforehand, as GetLibelle does.
    if (!r) return;
    if (EstPartieVisu(r->Genre)) {
        const TypePartition* partition = FPartitions->GetPointeurArticle(
            FRelationsPartition->GetPartitionDeRessource(ARessource), TModeArticleAbsent::Nul);
        // 0 stands for no class when the partition is not found.
        const uint32_t classe = partition ? partition->NumeroClasse : 0;
        if (AOptions.Contient(PAI_Diplome)) {
            QString texteClasse;
            TColor c1 = 0, c2 = 0;
            // The class's label comes from this same method, whose class branch reads the options
            // for diplomas, so AOptions can be passed on as it is. The colours go to local
            // variables to keep the caller's from being changed.
            GetLibelleEtCouleurs(classe, AOptions, c1, c2, ASeparateur, texteClasse);
            ATexte = u'<' + texteClasse + QStringLiteral("> ");
        }
        if (AOptions.Contient(PAI_Partition)) {
            const QString nom = partition ? partition->Nom : QString();
            ATexte +=
                u'<' + (nom.isEmpty() ? LoadResString(RequetesVisu_RS_Options) : nom) + QStringLiteral("> ");
        }
        // "<>" marks a part shown with neither its class nor its partition. Code "TD1" alone gives
        // "<>TD1"; with the partition "Anglais" asked for, it gives "<Anglais> TD1".
        const QString chevrons =
            !AOptions.Contient(PAI_SansChevrons) && ATexte.isEmpty() ? QStringLiteral("<>") : QString();
        QString partie;
        // The mark goes once, ahead of the first piece; later pieces get the separator.
        const auto ajouter = [&](const QString& APiece) {
            if (partie.isEmpty())
                partie = chevrons + APiece;
            else
                partie += ASeparateur + APiece;
        };
        if (AOptions.Contient(PAI_CodeTDOpt) && !r->Code.isEmpty()) ajouter(r->Code);
        if (AOptions.Contient(PAI_NomTDOpt) && !r->Nom.isEmpty()) ajouter(r->Nom);
        if (AOptions.Contient(PAI_LibelleLongTDOpt)) {
            const TypeLibelleClasse* l = FLibellesClasse->GetPointeurArticle(
                FLibellesClasse->ChercherLibelleDeClasse(ARessource), TModeArticleAbsent::Nul);
            if (l && !l->NomComplet.isEmpty()) ajouter(l->NomComplet);
        }
        // With no piece to show, the part's plain name follows the prefixes. This happens whatever
        // PAI_SansValeurParDefaut says, as that option acts on the last line of the method.
        ATexte += partie.isEmpty() ? chevrons + r->Nom : partie;
        ACouleurPartie = r->Couleur;
        // ACouleurClasse keeps the caller's value when the class is not found.
        if (const TypeRessource* c = FRessources->GetPointeurArticle(classe, TModeArticleAbsent::Nul))
            ACouleurClasse = c->Couleur;
    } else if (r->Genre == TypeGenreRessource::Classe) {
        if (AOptions.Contient(PAI_CodeDiplome) && !r->Code.isEmpty()) ATexte = r->Code;
        // The code and name of a class are joined by a fixed " - "; ASeparateur serves ahead of
        // the long label. "M1" and "Maths" give "M1 - Maths".
        if (AOptions.Contient(PAI_NomDiplome)) JoindreVisu(ATexte, QStringLiteral(" - "), r->Nom);
        if (AOptions.Contient(PAI_LibelleLongDiplome)) {
            const TypeLibelleClasse* l = FLibellesClasse->GetPointeurArticle(
                FLibellesClasse->ChercherLibelleDeClasse(ARessource), TModeArticleAbsent::Nul);
            if (l && !l->NomComplet.isEmpty()) JoindreVisu(ATexte, ASeparateur, l->NomComplet);
        }
        ACouleurClasse = r->Couleur;
    }
    // A resource that is neither a class nor a part arrives here with an empty text and gets its
    // plain name.
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = r->Nom;
}

void TRequetesVisuClasse::GetLibelle(uint32_t ARessource, const TypeParametresAffichage& AOptions,
                                     const QString& ASeparateur, QString& ATexte) {
    // Set to 0 because some paths of the called method leave a colour unwritten; both are dropped
    // here.
    TColor classe = 0, partie = 0;
    GetLibelleEtCouleurs(ARessource, AOptions, classe, partie, ASeparateur, ATexte);
}

QString TRequetesVisuClasse::GetNomPartitionPourTri(uint32_t APartition) {
    const TypePartition* p = FPartitions->GetPointeurArticle(APartition, TModeArticleAbsent::Nul);
    // An unnamed partition and one that is not found get the same key, so both go to the end of a
    // sort.
    return p && !p->Nom.isEmpty() ? p->Nom : NomPartitionSansNomPourTri();
}

void TRequetesVisuClasse::GetValeursTri(uint32_t ARessource, int32_t ACritere, TypeTriRessource& ATri) {
    // All three fields are reset so that a caller can reuse one ATri in a loop, as Trier does.
    ATri.Numero = ARessource;
    ATri.Couleur = 0;
    ATri.ValeurTri = TypeListeString();
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    const QString code = r ? r->Code : QString();
    const QString nom = r ? r->Nom : QString();
    // Criteria 1 and 5 put the name first, 3 and 6 the code, and the others the long label, or
    // code then name when there is no label record. Each branch gives three texts, the width Trier
    // reserves for them.
    switch (ACritere) {
        case 1:
        case 5:
            ATri.ValeurTri = TypeListeString({nom, code, QString()});
            break;
        case 3:
        case 6:
            ATri.ValeurTri = TypeListeString({code, nom, QString()});
            break;
        default: {
            const TypeLibelleClasse* l = FLibellesClasse->GetPointeurArticle(
                FLibellesClasse->ChercherLibelleDeClasse(ARessource), TModeArticleAbsent::Nul);
            ATri.ValeurTri =
                l ? TypeListeString({l->NomComplet, code, nom}) : TypeListeString({code, nom, QString()});
        }
    }
    // Other criteria leave the colour at 0, equal for all rows, and so let the texts decide.
    if (ACritere == 0 || ACritere == 4) ATri.Couleur = FRequetesRessources->CouleurRessource(ARessource);
}

void TRequetesVisuClasse::Trier(const TCardinalDynArray& ARessources, TCardinalDynArray& ATriees,
                                const TEnsembleOrdinal<0, 8>& ACriteres) {
    // Without any criterion, classes and parts are both sorted by code.
    int32_t critereClasse = 3, criterePartie = 6;
    // Values 0 to 3 concern classes, 4 to 8 parts, and the highest one present wins in each range:
    // {0, 2, 5} gives 2 for classes and 5 for parts.
    for (int32_t v = 0; v <= 8; ++v)
        if (ACriteres.Contient(v)) (v <= 3 ? critereClasse : criterePartie) = v;
    // A class's texts lead those of all its parts: gathered once per class, as is each
    // partition's name. A class has a partition and part texts of its own: empty ones.
    TTableTriVisu table;
    // Three texts of the class, the partition's name, then three texts of the part.
    table.Colonnes = 7;
    struct TClasseTri {
        int32_t Couleur = 0;
        // Indexes into table.Textes, so the rows of a class share its texts and their keys.
        uint32_t Textes[3] = {};
    };
    std::unordered_map<uint32_t, TClasseTri> classes;
    // Reads the class on first use. The reference returned stays good when more classes are added,
    // because unordered_map does not move its elements.
    const auto classeTri = [&](uint32_t AClasse) -> const TClasseTri& {
        auto it = classes.find(AClasse);
        if (it == classes.end()) {
            TypeTriRessource tri;
            GetValeursTri(AClasse, critereClasse, tri);
            TClasseTri c{tri.Couleur, {}};
            for (int32_t i = 0; i < 3; ++i)
                c.Textes[i] = table.Texte(i < tri.ValeurTri.Count() ? tri.ValeurTri.GetVal(i) : QString());
            it = classes.emplace(AClasse, c).first;
        }
        return it->second;
    };
    // A part's class is its partition's, as RessourceDeReference finds it: each partition
    // is read once.
    struct TPartitionTri {
        uint32_t Classe = 0;
        uint32_t Nom = 0;
    };
    std::unordered_map<uint32_t, TPartitionTri> partitions;
    // The name is stored as a text of the table once, so the parts of a partition share its index.
    // A partition that is not found gets class 0.
    const auto partitionTri = [&](uint32_t APartition) -> const TPartitionTri& {
        auto it = partitions.find(APartition);
        if (it == partitions.end()) {
            const TypePartition* p = FPartitions->GetPointeurArticle(APartition, TModeArticleAbsent::Nul);
            it = partitions
                     .emplace(APartition, TPartitionTri{p ? p->NumeroClasse : 0,
                                                        table.Texte(GetNomPartitionPourTri(APartition))})
                     .first;
        }
        return it->second;
    };
    // A single empty text shared by all class rows.
    const uint32_t vide = table.Texte(QString());
    table.Cellules.reserve(size_t(ARessources.size()) * table.Colonnes);
    TypeTriRessource tri;
    for (const uint32_t n : ARessources) {
        const TypeRessource* r = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r || (r->Genre != TypeGenreRessource::Classe && !EstPartieVisu(r->Genre))) break;
        if (r->Genre == TypeGenreRessource::Classe) {
            const TClasseTri& classe = classeTri(n);
            table.Ajouter(n, classe.Couleur);
            table.Cellules.insert(table.Cellules.end(), std::begin(classe.Textes), std::end(classe.Textes));
            // Four empty cells complete the seven. They put a class ahead of its own parts, whose
            // partition key is not empty even when the partition has no name.
            table.Cellules.insert(table.Cellules.end(), 4, vide);
        } else {
            const TPartitionTri& partition = partitionTri(FRelationsPartition->GetPartitionDeRessource(n));
            const TClasseTri& classe = classeTri(partition.Classe);
            // The part takes its class's colour and first three texts, which keeps it beside its
            // class; its own texts settle the order within the partition.
            table.Ajouter(n, classe.Couleur);
            table.Cellules.insert(table.Cellules.end(), std::begin(classe.Textes), std::end(classe.Textes));
            table.Cellules.push_back(partition.Nom);
            GetValeursTri(n, criterePartie, tri);
            // Brings the row to its seven cells: three, one and three.
            table.AjouterTextes(tri.ValeurTri, 3);
        }
    }
    ATriees = TrierTableVisu(table);
}

// --- groups, rooms, resources ---

void TRequetesVisuGroupe::GetLibelle(uint32_t AGroupe, const TypeParametresAffichage& AOptions,
                                     const QString& ASeparateur, QString& ATexte) {
    ATexte.clear();
    const TypeRessource* r = FRessources->GetPointeurArticle(AGroupe, TModeArticleAbsent::Nul);
    if (!r) return;
    // For groups the option named after chevrons governs the square brackets.
    const bool crochets = !AOptions.Contient(PAI_SansChevrons);
    if (AOptions.Contient(PAI_Code) && !r->Code.isEmpty()) ATexte = r->Code;
    if (AOptions.Contient(PAI_Nom) && !r->Nom.isEmpty()) JoindreVisu(ATexte, ASeparateur, r->Nom);
    // The brackets enclose the joined pieces, as in "[G1 - Chorale]". The default name is set
    // after this line and so stays without brackets.
    if (crochets && !ATexte.isEmpty()) ATexte = u'[' + ATexte + u']';
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = r->Nom;
}

void TRequetesVisuGroupe::Trier(const TCardinalDynArray& AGroupes, TCardinalDynArray& ATries,
                                uint32_t AOptionsTri) {
    TrierRessourcesParCle(FRessources, AGroupes, ATries, AOptionsTri);
}

void TRequetesVisuSalle::GetLibelle(uint32_t ASalle, const TypeParametresAffichage& AOptions,
                                    const QString& ASeparateur, QString& ATexte) {
    ATexte.clear();
    const TypeRessource* r = FRessources->GetPointeurArticle(ASalle, TModeArticleAbsent::Nul);
    if (!r) return;
    // Null when the option is off or the group is not found; the lines below then write the room
    // alone.
    const TypeRessource* groupe =
        AOptions.Contient(PAI_GroupeSalle)
            ? FRessources->GetPointeurArticle(FRequetesSalles->GroupeDeSalle(ASalle), TModeArticleAbsent::Nul)
            : nullptr;
    // Group code "LAB" and room code "L12" give "<LAB>L12".
    if (AOptions.Contient(PAI_Code)) ATexte = groupe ? u'<' + groupe->Code + u'>' + r->Code : r->Code;
    if (AOptions.Contient(PAI_Nom) && !r->Nom.isEmpty()) {
        // With a group, the name follows a code after a fixed " - ": "<LAB>L12 - <Labos>Labo 12".
        // ASeparateur is used when there is no group.
        if (!groupe)
            JoindreVisu(ATexte, ASeparateur, r->Nom);
        else if (ATexte.isEmpty())
            ATexte = u'<' + groupe->Nom + u'>' + r->Nom;
        else
            ATexte += QStringLiteral(" - <") + groupe->Nom + u'>' + r->Nom;
    }
    if (AOptions.Contient(PAI_LibelleLong)) {
        const TypeLibelleSalle* l = FLibellesSalle->GetPointeurArticle(
            FLibellesSalle->ChercherLibelleDeSalle(ASalle), TModeArticleAbsent::Nul);
        if (l && !l->NomComplet.isEmpty()) JoindreVisu(ATexte, ASeparateur, l->NomComplet);
    }
    // The site is shown only while the site settings are active, even if the option asks for it.
    if (AOptions.Contient(PAI_Site) && FParametresSite->EstActive()) {
        const QString site = FSites->GetNomSite(r->NumeroSite);
        if (!site.isEmpty()) JoindreVisu(ATexte, ASeparateur, site);
    }
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = r->Nom;
}

void TRequetesVisuSalle::Trier(const TCardinalDynArray& ASalles, TCardinalDynArray& ATriees,
                               uint32_t AOptionsTri) {
    // The bits are tried in this order and the first one set decides: 10, which is 2 and 8
    // together, sorts by label. The options are not passed on as they are, because
    // TrierRessourcesParCle reads bit 0 alone.
    if (AOptionsTri & 1)
        TrierRessourcesParCle(FRessources, ASalles, ATriees, 1);
    else if (AOptionsTri & 2)
        FVisuRessources->TrierSallesParLibelle(ASalles, ATriees);
    else if (AOptionsTri & 8)
        FVisuRessources->TrierParSite(ASalles, ATriees);
    else
        TrierRessourcesParCle(FRessources, ASalles, ATriees, 0);
}

QString TRequetesVisuRessources::GetNom(uint32_t ARessource) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    return r ? r->Nom : QString();
}

void TRequetesVisuRessources::TrierSallesParLibelle(const TCardinalDynArray& ASalles,
                                                    TCardinalDynArray& ATriees) {
    std::vector<uint32_t> libelles;
    // A label number of 0 means the room has none. Such a room takes no part in this sort, so the
    // result can be shorter than ASalles.
    for (const uint32_t s : ASalles)
        if (const uint32_t l = FLibellesSalle->ChercherLibelleDeSalle(s)) libelles.push_back(l);
    std::vector<uint32_t> tries;
    FLibellesSalle->TrierParNomComplet(libelles, tries);
    // ASalles is no longer read from here on, so the caller may pass one array for both.
    ATriees.clear();
    ATriees.reserve(qsizetype(tries.size()));
    // The labels were sorted, not the rooms: each label leads back to its room. The numbers come
    // from the label table itself, so the records are taken as existing.
    for (const uint32_t l : tries) ATriees.append(FLibellesSalle->GetPointeurArticleExistant(l)->NumeroSalle);
}

void TRequetesVisuRessources::TrierParSite(const TCardinalDynArray& ARessources, TCardinalDynArray& ATriees) {
    TTableTriVisu table;
    // Site name, then name, then code, pushed in that order by the loop below.
    table.Colonnes = 3;
    for (const uint32_t n : ARessources) {
        const TypeRessource* r = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r) continue;
        // The same colour for all rows, so that the texts alone decide.
        table.Ajouter(n, 0);
        for (const QString& t : {FSites->GetNomSite(r->NumeroSite), r->Nom, r->Code})
            table.Cellules.push_back(table.Texte(t));
    }
    ATriees = TrierTableVisu(table);
}

void TRequetesVisuRessources::TrierGroupesEtClasses(const TCardinalDynArray& ARessources,
                                                    TCardinalDynArray& ATriees,
                                                    const TEnsembleOrdinal<0, 8>& ACriteresClasses,
                                                    uint32_t AOptionsTriGroupes) {
    TCardinalDynArray groupes, classes;
    for (const uint32_t n : ARessources) {
        const TypeRessource* r = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r) continue;
        // Sorting out the kinds first gives each Trier only the kinds it handles. Unknown numbers
        // and other kinds, such as rooms, are left out of the result.
        if (r->Genre == TypeGenreRessource::Groupe)
            groupes.append(n);
        else if (r->Genre == TypeGenreRessource::Classe || EstPartieVisu(r->Genre))
            classes.append(n);
    }
    TCardinalDynArray groupesTries, classesTriees;
    FVisuGroupe->Trier(groupes, groupesTries, AOptionsTriGroupes);
    FVisuClasse->Trier(classes, classesTriees, ACriteresClasses);
    // Groups come ahead of classes and parts whatever the criteria, as the two lists are sorted
    // apart.
    ATriees = groupesTries + classesTriees;
}

bool TRequetesVisuRessources::EstExtrait(uint32_t ARessource, bool AParPartition,
                                         const TypeEnsembleCardinal& APartitions) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    // A part is never reported as an extract, nor is an unknown resource.
    if (!r || EstPartieVisu(r->Genre)) return false;
    // By partition, one partition of the class found in APartitions is enough, and the relations
    // are not consulted.
    if (r->Genre == TypeGenreRessource::Classe && AParPartition) {
        for (const uint32_t p : FPartitions->GetPartitionsDeClasse(ARessource))
            if (APartitions.Contains(p)) return true;
        return false;
    }
    TCardinalDynArray composantes;
    // Groups come this way, and classes too when AParPartition is false: the answer then depends
    // on the links to the components.
    FRequetesRessources->ListerComposantes(ARessource, false, composantes);
    for (const uint32_t c : composantes) {
        const TypeRelationRessources* lien = FRelations->GetPointeurArticle(
            FRelations->ChercherRelationEntre(ARessource, c), TModeArticleAbsent::Nul);
        // One link marked as an extract is enough; a component with no relation record is passed
        // over.
        if (lien && lien->EstExtrait) return true;
    }
    return false;
}

}  // namespace orv
