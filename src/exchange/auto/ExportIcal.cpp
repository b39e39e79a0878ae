#include "exchange/auto/ExportIcal.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <charconv>

#include "exchange/auto/FuseauHoraire.h"
#include "exchange/files/ModeFichiersExport.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesAnnulationCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/values/RessourceEx.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "placement/model/AffichagePonderation.h"
#include "platform/Fichiers.h"
#include "services/tables/SupMatiere.h"

namespace orv {

namespace {

using P = TypeParametreAffichage;
using G = TypeGenreRessource;
const QString cLang = QStringLiteral(";LANGUAGE=fr");
// Between the pieces of a detail: a line break, which the value writes as backslash-n.
const QString cSautLigneDetail = QStringLiteral("\n");
const QByteArray cMarqueEditeurUtf8 = cMarqueEditeur.toUtf8();

QString DateIcal(TDateTime ADate) {
    return TexteDateHeureIcal(ADate, false).left(8);
}

// Blanks and control characters off both ends.
QString Rogner(const QString& ATexte) {
    return orv::Rogner(QStringView(ATexte)).toString();
}

// Nothing but blanks and control characters.
bool EstBlanc(const QString& ATexte) {
    return orv::Rogner(QStringView(ATexte)).isEmpty();
}

// A LAST-MODIFIED value; empty for a record never modified (no date), which writes no line
// rather than a date of 1899.
QByteArray ValeurModification(TDateTime ADate) {
    return ADate > 0 ? TexteDateHeureIcal(ADate, true).toUtf8() : QByteArray();
}

QString JoindreTextes(const QString& A, const QString& B) {
    const bool a = !EstBlanc(A), b = !EstBlanc(B);
    if (a && b) return A + u" - "_qs + B;
    return b ? B : A;
}

}  // namespace

void TLignesIcal::Ajouter(QStringView APiece) {
    // Nearly every piece is ASCII: its bytes are its characters.
    const size_t debut = Octets.size();
    Octets.resize(debut + size_t(APiece.size()));
    char* octets = Octets.data() + debut;
    for (qsizetype i = 0; i < APiece.size(); ++i) {
        const char16_t c = APiece[i].unicode();
        if (c >= 0x80) {
            Octets.resize(debut);
            Ajouter(APiece.toUtf8());
            return;
        }
        octets[i] = char(c);
    }
}

void TLignesIcal::FinLigne() {
    if (Octets.size() - FDebutLigne > cLongueurMax) Plier();
    Octets += "\r\n";
    FDebutLigne = Octets.size();
}

void TLignesIcal::Plier() {
    const std::string ligne = Octets.substr(FDebutLigne);
    Octets.resize(FDebutLigne);
    // The first physical line holds 75 octets, the others a blank and 74.
    size_t debut = 0, place = cLongueurMax;
    while (debut < ligne.size()) {
        size_t fin = std::min(ligne.size(), debut + place);
        // Back to the start of the character a cut would split: a UTF-8 sequence is at most
        // four octets, so each piece keeps at least 71.
        while (fin < ligne.size() && fin > debut + 1 && (uint8_t(ligne[fin]) & 0xC0) == 0x80) --fin;
        if (debut > 0) Octets += "\r\n ";
        Octets.append(ligne, debut, fin - debut);
        debut = fin;
        place = cLongueurMax - 1;
    }
}

void TLignesIcal::Ajouter(uint32_t ANombre) {
    char chiffres[10];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, ANombre).ptr;
    Octets.append(chiffres, size_t(fin - chiffres));
}

QString ValeurHeureIcal(TDateTime ADate, const QString& ALibelle) {
    QString heure = ALibelle;
    heure.remove(u'h');
    if (heure.size() == 3) heure.prepend(u'0');
    QString valeur = TexteDateHeureIcal(ADate, false);
    // Each event writes two of these: the date's text is reused in place.
    valeur.truncate(9);
    valeur += heure;
    valeur += u"00";
    return valeur;
}

QString EchapperTexteIcal(QStringView ATexte) {
    QString valeur;
    valeur.reserve(ATexte.size() + 8);
    for (qsizetype i = 0; i < ATexte.size(); ++i) {
        const QChar c = ATexte[i];
        switch (c.unicode()) {
            case u'\\':
            case u';':
            case u',':
                valeur += u'\\';
                valeur += c;
                break;
            case u'\r':
                if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
                [[fallthrough]];
            case u'\n':
                valeur += u"\\n";
                break;
            default:
                valeur += c;
        }
    }
    return valeur;
}

bool EstHeureMinuit(const QString& ALibelle) {
    return ALibelle == u"00h00"_qs || ALibelle == u"0h00"_qs;
}

TypeGenreRessource GenreImpToGenreRessource(TypeGenreRessourceGrilleImp AGenre) {
    using I = TypeGenreRessourceGrilleImp;
    switch (AGenre) {
        case I::GroupeImp:
            return G::Groupe;
        case I::ClasseImp:
            return G::Classe;
        case I::TDImp:
            return G::TD;
        case I::OptionImp:
            return G::Option;
        case I::SalleImp:
            return G::Salle;
        default:
            return G::Professeur;
    }
}

TExportIcalOV::TExportIcalOV(TBaseXiOV& ABase, TypeDomaine ADomaine, const TRenduCoursOV& ARenduEvenement,
                             const TRenduCoursOV& ARenduCours, const QString& ARepertoire,
                             bool AAvecDateCreation, bool AGestionFuseauHoraire, bool AIgnorerCalendrierVide)
    : FBase(ABase),
      FDomaine(ADomaine),
      FRenduEvenement(ARenduEvenement),
      FRenduCours(ARenduCours),
      FRepertoire(ARepertoire),
      FAvecDateCreation(AAvecDateCreation),
      FGestionFuseauHoraire(AGestionFuseauHoraire),
      FIgnorerCalendrierVide(AIgnorerCalendrierVide) {}

// --- resources

std::vector<uint32_t> TExportIcalOV::ListerRessourcesUtiles(uint32_t ARessource,
                                                            TypeOptionsFiltreCours AFiltre) const {
    auto* ressources = FBase.ObjetRequis<TXiRessource>();
    auto* requetes = FBase.ObjetRequis<TRequetesRessources>();
    auto* classes = FBase.ObjetRequis<TRequetesClasses>();
    const auto avec = [&](TypeOptionFiltreCours AMembre) { return (AFiltre & FiltreDe(AMembre)) != 0; };
    std::vector<uint32_t> liste;
    const auto ajouter = [&](uint32_t ARes) {
        if (std::find(liste.begin(), liste.end(), ARes) == liste.end()) liste.push_back(ARes);
    };
    const auto ajouterEnsemble = [&](const TypeEnsembleCardinal& AEnsemble) {
        for (int32_t i = 0; i < AEnsemble.Count(); ++i) ajouter(AEnsemble[i]);
    };
    const auto classesDePartie = [&](uint32_t APartie) {
        const uint32_t c = requetes->RessourceDeReference(APartie);
        if (c != 0 && c != APartie) ajouter(c);
    };
    std::function<void(uint32_t, bool)> lister = [&](uint32_t ARes, bool AEtape6) {
        const TypeRessource* r = nullptr;
        if (!ressources->TrouverPointeurArticle(ARes, r)) return;
        switch (r->Genre) {
            case G::Professeur:
            case G::Salle:
                ajouter(ARes);
                break;
            case G::Groupe: {
                ajouter(ARes);
                if (avec(impAvecComposantePourGroupe)) {
                    const TypeEnsembleCardinal membres = requetes->RessourcesLiees(ARes);
                    ajouterEnsemble(membres);
                    if (!AEtape6)
                        for (int32_t i = 0; i < membres.Count(); ++i) lister(membres[i], true);
                }
                break;
            }
            case G::Classe: {
                if (avec(impAvecClassePourClasse)) ajouter(ARes);
                TypeEnsembleCardinal parties;
                if (avec(impAvecPartiePourClasse)) {
                    classes->TDDeClasse(ARes, parties);
                    ajouterEnsemble(parties);
                }
                if (avec(impAvecOptionPourClasse)) {
                    TypeEnsembleCardinal toutes;
                    classes->PartiesDeClasse(ARes, toutes);
                    for (int32_t i = 0; i < toutes.Count(); ++i)
                        if (ressources->GetGenre(toutes[i]) == G::Option) ajouter(toutes[i]);
                }
                break;
            }
            case G::TD:
            case G::Option: {
                ajouter(ARes);
                const bool pourPartie = r->Genre == G::TD;
                if (avec(pourPartie ? impAvecClassePourPartie : impAvecClassePourOption))
                    classesDePartie(ARes);
                if (avec(pourPartie ? impAvecPartiePourPartie : impAvecPartiePourOption))
                    ajouterEnsemble(requetes->RessourcesLiees(ARes));
                break;
            }
        }
    };
    lister(ARessource, false);
    return liste;
}

QString TExportIcalOV::StrRessource(uint32_t ARessource, const QString& ASeparateur) const {
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ARessource, r)) return {};
    TypeParametresAffichage params{P::PAI_Code,      P::PAI_Nom,         P::PAI_Prenom,
                                   P::PAI_Partition, P::PAI_Diplome,     P::PAI_CodeTDOpt,
                                   P::PAI_NomTDOpt,  P::PAI_CodeDiplome, P::PAI_NomDiplome};
    QString texte;
    switch (r->Genre) {
        case G::Professeur:
            FBase.ObjetRequis<TRequetesVisuProfesseur>()->GetLibelle(ARessource, params, ASeparateur, texte);
            break;
        case G::Salle:
            FBase.ObjetRequis<TRequetesVisuSalle>()->GetLibelle(ARessource, params, ASeparateur, texte);
            break;
        case G::Groupe:
            FBase.ObjetRequis<TRequetesVisuGroupe>()->GetLibelle(ARessource, params, ASeparateur, texte);
            break;
        case G::TD:
            params.Exclure(P::PAI_CodeDiplome);
            [[fallthrough]];
        default:
            FBase.ObjetRequis<TRequetesVisuClasse>()->GetLibelle(ARessource, params, ASeparateur, texte);
    }
    return texte;
}

QString TExportIcalOV::StrEleve(uint32_t AEleve, const QString& ASeparateur) const {
    const TypeEleve* e = nullptr;
    if (!FBase.ObjetRequis<TXiEleve>()->TrouverPointeurArticle(AEleve, e)) return {};
    QString texte;
    FBase.ObjetRequis<TRequetesVisuEleve>()->GetLibelle(
        AEleve, TypeParametresAffichage{P::PAI_Nom, P::PAI_Prenom}, texte);
    if (e->InfoNaissance.Date != 0)
        texte += ASeparateur + FormatDateTime(u"dd/mm/yyyy", e->InfoNaissance.Date);
    return texte;
}

QString TExportIcalOV::ClePrincipale(uint32_t ANumero) const {
    return FEstEleve ? StrEleve(ANumero, u" "_qs) : StrRessource(ANumero, u" "_qs);
}

std::vector<uint32_t> TExportIcalOV::RessourcesDeLEleve(uint32_t AEleve) const {
    if (!FDansUneSerie) FCoursRessources.clear();
    auto* relations = FBase.ObjetRequis<TXiRelationRessourceEleve>();
    std::vector<uint32_t> liste;
    for (uint32_t n : relations->RelationsDEleve(AEleve)) {
        const uint32_t r = relations->GetPointeurArticleExistant(n)->NumeroRessource;
        if (std::find(liste.begin(), liste.end(), r) != liste.end()) continue;
        if (CoursDeRessource(r).SurLaPeriode) liste.push_back(r);
    }
    return liste;
}

const TExportIcalOV::TCoursRessource& TExportIcalOV::CoursDeRessource(uint32_t ARessource) const {
    auto [it, neuve] = FCoursRessources.try_emplace(ARessource);
    TCoursRessource& siens = it->second;
    if (!neuve) return siens;
    FBase.ObjetRequis<TRequetesCours>()->GetCoursEtDomainesDeRessource(ARessource, siens.Cours);
    // By week, the courses in their order: a calendar walks its weeks, not every course in each.
    siens.ParSemaine.resize(56);
    for (int32_t i = 0; i < siens.Cours.Count(); ++i) {
        const TypeDomaine semaines = siens.Cours[i].Domaine;
        if (!(semaines * FDomaine).EstVide()) siens.SurLaPeriode = true;
        for (uint32_t w = 1; w <= 55; ++w)
            if (FDomaine.Contient(w) && semaines.Contient(w))
                siens.ParSemaine[w].push_back(siens.Cours[i].Numero);
    }
    return siens;
}

QString TExportIcalOV::Identifiant(uint32_t ARessource) const {
    if (FEstEleve) {
        const TypeEleve* e = nullptr;
        return FBase.ObjetRequis<TXiEleve>()->TrouverPointeurArticle(ARessource, e) ? e->Identifiant
                                                                                    : QString();
    }
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ARessource, r) || r->Identifiant.isEmpty())
        return u" "_qs;
    return r->Identifiant;
}

QString TExportIcalOV::NomFichierGenere(uint32_t ARessource) const {
    QString nom;
    if (FNomFichierAvecUID) nom = Identifiant(ARessource);
    if (FNomFichierAvecCleUnique || nom.trimmed().isEmpty()) {
        const QString cle = ClePrincipale(ARessource);
        nom = nom.trimmed().isEmpty() ? cle : nom + u'_' + cle;
    }
    if (FAvecDateCreation) nom += u'_' + FormatDateTime(u"dd-mm-yyyy", Horloge());
    nom.replace(u'<', u'[').replace(u'>', u']');
    static const QString cRetires = QStringLiteral("?*,\"~/\\<>:|");
    QString propre;
    for (QChar c : nom)
        if (!cRetires.contains(c)) propre += c;
    return propre + u".ics"_qs;
}

// --- dates

TDateTime TExportIcalOV::DateSemaine(int AJour, uint32_t ASemaine) const {
    return TJourOV::DateDuJourOVEtDeLaSemaineNumero(AJour, int(ASemaine),
                                                    FBase.ObjetRequis<TParametresTemps>()->PremiereDate());
}

const QByteArray& TExportIcalOV::DebutOuFin(int32_t APlace, int32_t ADuree, uint32_t ASemaine,
                                            bool AFin) const {
    THorairesPlace* place = HorairesPlace(APlace, ASemaine);
    if (!place) {
        FHoraireHorsTable = CalculerDebutOuFin(APlace, ADuree, ASemaine, AFin).toUtf8();
        return FHoraireHorsTable;
    }
    THorairesPlace& horaires = *place;
    if (!AFin) {
        if (horaires.Debut.isNull())
            horaires.Debut = CalculerDebutOuFin(APlace, ADuree, ASemaine, false).toUtf8();
        return horaires.Debut;
    }
    for (const auto& [duree, fin] : horaires.Fins)
        if (duree == ADuree) return fin;
    return horaires.Fins.emplace_back(ADuree, CalculerDebutOuFin(APlace, ADuree, ASemaine, true).toUtf8())
        .second;
}

TExportIcalOV::THorairesPlace* TExportIcalOV::HorairesPlace(int32_t APlace, uint32_t ASemaine) const {
    // Courses of a run share their places and weeks: each value is made once.
    if (FHoraires.empty()) {
        FPlacesSemaine = std::max<int32_t>(0, FBase.ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());
        FHoraires.resize(size_t(56) * size_t(FPlacesSemaine));
    }
    if (APlace < 0 || APlace >= FPlacesSemaine || ASemaine > 55) return nullptr;
    return &FHoraires[size_t(ASemaine) * size_t(FPlacesSemaine) + size_t(APlace)];
}

TDateTime TExportIcalOV::JourDeLaPlace(int32_t APlace, uint32_t ASemaine) const {
    const TRequetesParametresTemps requetesTemps(FBase.ObjetRequis<TParametresTemps>());
    const auto calculer = [&](int32_t APl, uint32_t ASem) {
        return std::floor(DateSemaine(requetesTemps.PlaceDansLaGrilleEnJourOV(APl), ASem));
    };
    if (!HorairesPlace(APlace, ASemaine)) return calculer(APlace, ASemaine);
    if (FJours.empty()) {
        FJours.reserve(FHoraires.size());
        for (uint32_t w = 0; w < 56; ++w)
            for (int32_t p = 0; p < FPlacesSemaine; ++p) FJours.push_back(calculer(p, w));
    }
    return FJours[size_t(ASemaine) * size_t(FPlacesSemaine) + size_t(APlace)];
}

QString TExportIcalOV::CalculerDebutOuFin(int32_t APlace, int32_t ADuree, uint32_t ASemaine,
                                          bool AFin) const {
    auto* temps = FBase.ObjetRequis<TParametresTemps>();
    auto* libelles = FBase.ObjetRequis<TParametresLibelleHeure>();
    const int32_t parJour = std::max<int32_t>(1, temps->PlacesParJour());
    const TRequetesParametresTemps requetesTemps(temps);
    TDateTime date = DateSemaine(requetesTemps.PlaceDansLaGrilleEnJourOV(APlace), ASemaine);
    const QString libelle = AFin ? libelles->GetHoraire(H_Fin, (APlace + ADuree - 1) % parJour)
                                 : libelles->GetHoraire(H_Debut, APlace % parJour);
    if (AFin && EstHeureMinuit(libelle)) date += 1;
    const QString valeur = ValeurHeureIcal(date, libelle);
    return FGestionFuseauHoraire ? TMethodesFuseauHoraire::HeureEnUtc(valeur, Fuseau) : valeur;
}

// --- texts

const TExportIcalOV::TListesEvenement& TExportIcalOV::ListesEvenement(uint32_t ACours, TypeDomaine ASemaines,
                                                                      bool AAnnulation) const {
    if (FDansUneSerie && !AAnnulation)
        if (const TListesEvenement* serie = ListesEvenementSerie(ACours, ASemaines)) return *serie;
    // The title, the place and the detail of one event ask for the same lists: the course's
    // resources are read once, for every genre, then split.
    if (FListes.Lue && FListes.Cours == ACours && FListes.Semaines == ASemaines &&
        FListes.Annulation == AAnnulation)
        return FListes;
    FListes = {true, ACours, ASemaines, AAnnulation, {}, {}};
    const TypeListeGenreRessource tous{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};
    TCardinalDynArray trouves;
    if (AAnnulation) {
        FBase.ObjetRequis<TRequetesAnnulationCours>()->GetRessourcesSurDomaine(ACours, ASemaines, tous,
                                                                               trouves);
    } else {
        FBase.ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(ACours, ASemaines, tous, trouves);
    }
    RepartirRessources(trouves, FListes);
    return FListes;
}

const TExportIcalOV::TListesEvenement* TExportIcalOV::ListesEvenementSerie(uint32_t ACours,
                                                                           TypeDomaine ASemaines) const {
    // A course is in the calendars of all its resources, and mostly on the same resources
    // every week: its relations are read once and each distinct list is made once per run.
    TCoursSerie& cours = CoursSerie(ACours);
    if (cours.Relations.size() > 64) return nullptr;
    uint64_t tenues = 0;
    for (size_t i = 0; i < cours.Relations.size(); ++i)
        if (!cours.Relations[i].second.EstDisjoint(ASemaines)) tenues |= uint64_t(1) << i;
    for (const auto& [masque, rang] : cours.Listes)
        if (masque == tenues) return &FListesSerie[rang];
    TypeEnsembleCardinal ressources;
    for (size_t i = 0; i < cours.Relations.size(); ++i)
        if (tenues & uint64_t(1) << i) ressources.Add(cours.Relations[i].first);
    TListesEvenement& listes = FListesSerie.emplace_back();
    listes.Rang = int32_t(FListesSerie.size() - 1);
    RepartirRessources(ressources.GetItems(), listes);
    cours.Listes.emplace_back(tenues, uint32_t(listes.Rang));
    return &listes;
}

TExportIcalOV::TCoursSerie& TExportIcalOV::CoursSerie(uint32_t ACours) const {
    if (ACours >= FCoursSerie.size())
        FCoursSerie.resize(
            std::max<size_t>(size_t(ACours) + 1, FBase.ObjetRequis<TXiCours>()->NumeroMax() + 1));
    TCoursSerie& cours = FCoursSerie[ACours];
    if (cours.Lu) return cours;
    cours.Lu = true;
    if (const TypeCours* c = nullptr; FBase.ObjetRequis<TXiCours>()->TrouverPointeurArticle(ACours, c))
        cours.Modification = ValeurModification(c->DateModif);
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> numeros;
    relations->ListerRelationsDuCours(ACours, numeros);
    for (uint32_t n : numeros) {
        const TypeRelationCours* r = relations->GetPointeurArticleExistant(n);
        cours.Relations.emplace_back(r->NumeroRessource, r->DomaineRelation);
    }
    return cours;
}

void TExportIcalOV::RepartirRessources(const TCardinalDynArray& ARessources,
                                       TListesEvenement& AListes) const {
    auto* ressources = FBase.ObjetRequis<TXiRessource>();
    std::array<std::vector<uint32_t>, 6> parGenre;
    for (uint32_t n : ARessources) {
        const TypeRessource* r = nullptr;
        if (ressources->TrouverPointeurArticle(n, r)) parGenre[size_t(r->Genre)].push_back(n);
    }
    // By number, as the rooms' query gives them.
    AListes.Salles = parGenre[size_t(G::Salle)];
    // The texts list them in the order of the resource table's sort: genre, name, code.
    for (size_t g = 0; g < parGenre.size(); ++g)
        if (!parGenre[g].empty()) ressources->TrierParGenreNomCode(parGenre[g], AListes.ParGenre[g]);
}

QByteArray TExportIcalOV::OctetsNonBlancs(const QString& ATexte) {
    return EstBlanc(ATexte) ? QByteArray() : EchapperTexteIcal(ATexte).toUtf8();
}

const QByteArray& TExportIcalOV::TexteCoursDesListes(const TListesEvenement& AListes,
                                                     const TRenduCoursOV& ARendu, uint32_t ACours,
                                                     bool ATitre, TypeDomaine ASemaines) const {
    if (AListes.Rang < 0) {
        FTexteHorsSerie = OctetsNonBlancs(TexteCours(ARendu, ACours, ATitre, ASemaines));
        return FTexteHorsSerie;
    }
    // A title leaves the calendar's own teacher out: it is keyed by his place in the list.
    uint64_t exclu = 0;
    if (ATitre && !FEstEleve) {
        const std::vector<uint32_t>& profs = AListes.ParGenre[size_t(G::Professeur)];
        const auto p = std::find(profs.begin(), profs.end(), FNumeroRessourcePrincipale);
        if (p != profs.end()) exclu = uint64_t(p - profs.begin()) + 1;
    }
    const uint64_t cle =
        uint64_t(AListes.Rang) << 32 | exclu << 3 | uint64_t(ATitre) << 1 | uint64_t(&ARendu == &FRenduCours);
    auto it = FTextesSerie.find(cle);
    if (it == FTextesSerie.end())
        it = FTextesSerie.emplace(cle, OctetsNonBlancs(TexteCours(ARendu, ACours, ATitre, ASemaines))).first;
    return it->second;
}

QString TExportIcalOV::TexteCours(const TRenduCoursOV& ARendu, uint32_t ACours, bool ATitre,
                                  TypeDomaine ASemaines, bool AAnnulation) const {
    const TypeCours* c = nullptr;
    const TypeAnnulationCours* a = nullptr;
    if (AAnnulation ? !FBase.ObjetRequis<TXiAnnulationCours>()->TrouverPointeurArticle(ACours, a)
                    : !FBase.ObjetRequis<TXiCours>()->TrouverPointeurArticle(ACours, c))
        return {};
    const TImpChoixRendu choix(FBase);
    const auto liste = [&](G AGenre) -> const std::vector<uint32_t>& {
        return ListesEvenement(ACours, ASemaines, AAnnulation).ParGenre[size_t(AGenre)];
    };
    const uint32_t matiere = a ? a->NumeroMatiere : c->NumeroMatiere;
    const uint32_t site = a ? a->NumeroSite : c->NumeroSite;
    QString texte;
    const auto contribuer = [&](const QString& T, const QString& ASingulier, const QString& APluriel,
                                int ANombre) {
        if (ATitre)
            texte = JoindreTextes(texte, T);
        else {
            texte += ANombre >= 2 ? APluriel : ASingulier;
            texte += u" : ";
            texte += T;
            texte += cSautLigneDetail;
        }
    };
    // The names of a list, number 0 skipped, joined by ", ".
    // A resource's rendered name is the same in every event of the run: it is made once.
    const uint64_t rendu = &ARendu == &FRenduCours ? 1 : 0;
    const auto noms = [&](const std::vector<uint32_t>& AListe, TypeContenu AContenu, auto&& ANom,
                          int& ANombre) {
        QString joints;
        ANombre = 0;
        for (uint32_t n : AListe) {
            if (n == 0) continue;
            const uint64_t cle = rendu << 40 | uint64_t(AContenu) << 32 | n;
            auto it = FNomsRendus.find(cle);
            if (it == FNomsRendus.end()) it = FNomsRendus.emplace(cle, Rogner(ANom(n))).first;
            if (it->second.isEmpty()) continue;
            if (ANombre++ > 0) joints += u", ";
            joints += it->second;
        }
        return joints;
    };
    for (int32_t ordinal : ARendu.FOrdreContenu) {
        const auto contenu = TypeContenu(ordinal & 0x7F);
        if (contenu >= cNombreContenus || !ARendu.Piece(contenu).Actif) continue;
        int nombre = 0;
        switch (contenu) {
            case impContenuMatiere: {
                const QString t = Rogner(choix.StrMatiereSelonRendu(matiere, ARendu.FRenduMatiere));
                if (ATitre)
                    texte = JoindreTextes(texte, t);
                else
                    texte += u"Matière : "_qs + t + cSautLigneDetail;
                break;
            }
            case impContenuEnseignant: {
                std::vector<uint32_t> profs = liste(G::Professeur);
                // A teacher's own calendar does not repeat his name in its titles. A student's
                // number names a student, never a teacher: a teacher who bears the same number
                // stays in that student's titles.
                if (ATitre && !FEstEleve) std::erase(profs, FNumeroRessourcePrincipale);
                const QString t = noms(
                    profs, contenu,
                    [&](uint32_t n) { return choix.StrEnseignantSelonRendu(n, ARendu.FRenduProf); }, nombre);
                if (nombre > 0) contribuer(t, u"Enseignant"_qs, u"Enseignants"_qs, nombre);
                break;
            }
            case impContenuRegroupement: {
                const QString t = noms(
                    liste(G::Groupe), contenu,
                    [&](uint32_t n) { return choix.StrRegroupementSelonRendu(n, ARendu.FRenduGroupe); },
                    nombre);
                if (nombre > 0) contribuer(t, u"Regroupement"_qs, u"Regroupements"_qs, nombre);
                break;
            }
            case impContenuDiplome:
            case impContenuTD:
            case impContenuOption: {
                const G genre = contenu == impContenuDiplome ? G::Classe
                                : contenu == impContenuTD    ? G::TD
                                                             : G::Option;
                const TypeParametresAffichage params{P::PAI_NomTDOpt, P::PAI_NomDiplome};
                const QString t = noms(
                    liste(genre), contenu,
                    [&](uint32_t n) { return choix.StrDiplomeTDOptionSelonRenduEtParams(n, ARendu, params); },
                    nombre);
                if (nombre == 0) break;
                if (contenu == impContenuDiplome)
                    contribuer(t, u"Promotion"_qs, u"Promotions"_qs, nombre);
                else if (contenu == impContenuTD)
                    contribuer(t, u"TD"_qs, u"TD"_qs, nombre);
                else
                    contribuer(t, u"Option"_qs, u"Options"_qs, nombre);
                break;
            }
            case impContenuSalle: {
                if (ATitre) break;
                const QString t = noms(
                    liste(G::Salle), contenu,
                    [&](uint32_t n) { return choix.StrSalleSelonRendu(n, ARendu.FRenduSalle); }, nombre);
                if (nombre > 0) contribuer(t, u"Salle"_qs, u"Salles"_qs, nombre);
                break;
            }
            case impContenuSite: {
                auto* sites = FBase.ObjetRequis<TXiSite>();
                if (ATitre || sites->NombreArticles() <= 1) break;
                const TypeSite* s = nullptr;
                if (!sites->TrouverPointeurArticle(site, s)) break;
                if (Contient(ARendu.FRenduSite, impAffSiteTous) ||
                    (Contient(ARendu.FRenduSite, impAffSiteTousSaufCeluiParDefaut) && !s->EstParDefaut))
                    contribuer(s->Nom.VersChaine(), u"Site"_qs, u"Sites"_qs, 1);
                break;
            }
            case impContenuTypologie: {
                QString t;
                if (a)
                    FBase.ObjetRequis<TRequetesVisuAnnulationCours>()->GetLibelleTypologie(ACours, t);
                else
                    FBase.ObjetRequis<TRequetesVisuTypologieCours>()->GetLibelle(c->NumeroTypologie, true, t);
                t = Rogner(t);
                if (!t.isEmpty()) contribuer(t, u"Type"_qs, u"Type"_qs, 1);
                break;
            }
            case impContenuPonderation: {
                // A course's default weighting says nothing; a cancellation's is always named.
                QString t;
                if (auto* ponderations = FBase.Objet<TXiPonderation>())
                    TextePonderationNumero(*ponderations, a ? a->NumeroPonderation : c->NumeroPonderation, 0,
                                           !a, t);
                t = Rogner(t);
                if (!t.isEmpty()) contribuer(t, u"Pondération"_qs, u"Pondération"_qs, 1);
                break;
            }
            case impContenuMemo:
            case impContenuMemoLigne: {
                const TypeMemoCours* memo = nullptr;
                if (a || !FBase.ObjetRequis<TXiMemoCours>()->TrouverPointeurArticle(c->NumeroMemo, memo))
                    break;
                static const QRegularExpression cFinsLigne(u"\r\n|\r|\n"_qs);
                const QStringList lignes = memo->Texte.split(cFinsLigne);
                const bool premiere =
                    contenu == impContenuMemoLigne && Contient(ARendu.FRenduMemo, impAffMemoPremiereLigne);
                if (contenu == impContenuMemoLigne && !premiere && !ATitre) {
                    // Line by line: the label on the first line, the others indented under it.
                    for (qsizetype i = 0; i < lignes.size(); ++i) {
                        if (EstBlanc(lignes[i])) continue;
                        texte += (i == 0 ? u"Mémo : "_qs : u"        "_qs) + lignes[i] + cSautLigneDetail;
                    }
                    break;
                }
                const QString t = Rogner(premiere ? lignes.value(0) : lignes.join(u' '));
                if (!t.isEmpty()) contribuer(t, u"Mémo"_qs, u"Mémo"_qs, 1);
                break;
            }
            case impContenuEffectif: {
                if (a || c->EffectifCours == 0) break;
                const QString t = QString::number(c->EffectifCours);
                contribuer(t, t == u"1"_qs ? u"Étudiant"_qs : u"Étudiants"_qs, u"Étudiants"_qs, 1);
                break;
            }
            default:
                break;
        }
    }
    return texte;
}

// --- events

void TExportIcalOV::AjouterEvenementCours(TLignesIcal& ALignes, uint32_t ACours, uint32_t ASemaine,
                                          size_t AUtile) {
    const TypeCours* c = nullptr;
    if (!FBase.ObjetRequis<TXiCours>()->TrouverPointeurArticle(ACours, c)) return;
    TypeDomaine semaines = c->DomaineCours;
    semaines = semaines * cMasqueDomaine;
    TypeDomaine une;
    une.AjouterSemaine(ASemaine);
    semaines = semaines * une;
    if (!EtatCoursPlace(c->Etat) || c->Place == FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie() ||
        !MatiereEstPubliee(FBase, c->NumeroMatiere) || semaines.EstVide())
        return;
    if (FEstEleve) {
        // A student sees the course only on a day one of the student's relations with the
        // resource covers.
        const TRelationsUtile& siennes = FRelationsEleve[AUtile];
        if (!siennes.Toujours) {
            const TDateTime jour = JourDeLaPlace(c->Place, ASemaine);
            if (std::none_of(
                    siennes.Relations.begin(), siennes.Relations.end(),
                    [&](const TypeRelationRessourceEleve* r) { return RelationEnVigueur(*r, jour); }))
                return;
        }
    }
    if (!MarquerEcrit(ACours, ASemaine, false)) return;
    // The texts' weeks: the event's for a student; otherwise those in which the main resource
    // takes part in the course.
    const auto sien = FSemainesPrincipale.find(ACours);
    const TypeDomaine semainesTextes = FEstEleve                           ? semaines
                                       : sien == FSemainesPrincipale.end() ? TypeDomaine()
                                                                           : sien->second * semaines;

    // Written piece by piece into the calendar's bytes: a run writes millions of these lines.
    ALignes << "BEGIN:VEVENT"
            << "CATEGORIES:Orvelane";
    ALignes.Ligne("DTSTAMP:", FHorodatage);
    if (const QByteArray modification =
            FDansUneSerie ? CoursSerie(ACours).Modification : ValeurModification(c->DateModif);
        !modification.isEmpty())
        ALignes.Ligne("LAST-MODIFIED:", modification);
    ALignes.Ligne("UID: ", cMarqueEditeurUtf8, " ", FIdentifiantPrincipal, " - Cours - ", c->Ident, " - ",
                  ASemaine);
    // In a run of students, the rest of the event is made once per course and week and then
    // copied; it starts after the UID, whose folding depends on the student's identifier.
    std::vector<TFinEvenement>* fins = nullptr;
    if (FEstEleve && FDansUneSerie) {
        TCoursSerie& serie = CoursSerie(ACours);
        for (const TFinEvenement& fin : serie.FinsEvenements)
            if (fin.Semaine == ASemaine) {
                ALignes.LignesEntieres(fin.Octets);
                return;
            }
        fins = &serie.FinsEvenements;
    }
    const size_t debutFin = ALignes.Octets.size();
    ALignes.Ligne("DTSTART:", DebutOuFin(c->Place, c->Duree, ASemaine, false));
    ALignes.Ligne("DTEND:", DebutOuFin(c->Place, c->Duree, ASemaine, true));
    const TListesEvenement& listes = ListesEvenement(ACours, semainesTextes, false);
    // Each text is written before the next is asked for: a text outside a run is not kept.
    if (const QByteArray& resume = TexteCoursDesListes(listes, FRenduEvenement, ACours, true, semainesTextes);
        !resume.isEmpty())
        ALignes.Ligne("SUMMARY;LANGUAGE=fr:", resume);
    AjouterLieu(ALignes, listes);
    if (const QByteArray& detail = TexteCoursDesListes(listes, FRenduCours, ACours, false, semainesTextes);
        !detail.isEmpty())
        ALignes.Ligne("DESCRIPTION;LANGUAGE=fr:", detail);
    ALignes << "END:VEVENT";
    if (fins) fins->push_back({ASemaine, ALignes.Octets.substr(debutFin)});
}

bool TExportIcalOV::MarquerEcrit(uint32_t ACours, uint32_t ASemaine, bool AAnnulation) {
    if (FTablePartagee) {
        if (!FEvenementsPartages.insert({ACours, ASemaine, FNumeroRessourcePrincipale, uint32_t(AAnnulation)})
                 .second)
            return false;
    } else if (AAnnulation) {
        if (!FAnnulationsEcrites.insert({ACours, ASemaine}).second) return false;
    } else {
        // Courses are walked on weeks 1 to 55 only.
        if (ACours >= FCoursEcrits.size())
            FCoursEcrits.resize(
                std::max<size_t>(size_t(ACours) + 1, FBase.ObjetRequis<TXiCours>()->NumeroMax() + 1));
        TCoursEcrit& ecrit = FCoursEcrits[ACours];
        if (ecrit.Calendrier != FCalendrier) ecrit = {FCalendrier, 0};
        const uint64_t bit = uint64_t(1) << ASemaine;
        if (ecrit.Semaines & bit) return false;
        ecrit.Semaines |= bit;
    }
    ++FEvenementsEcrits;
    return true;
}

void TExportIcalOV::AjouterLieu(TLignesIcal& ALignes, const TListesEvenement& AListes) {
    if (!FRenduEvenement.FSalle.Actif) return;
    if (AListes.Rang < 0) {
        if (const QByteArray lieu = OctetsNonBlancs(TexteLieu(AListes)); !lieu.isEmpty())
            ALignes.Ligne("LOCATION;LANGUAGE=fr:", lieu);
        return;
    }
    const uint64_t cle = uint64_t(AListes.Rang) << 32 | 4;
    auto it = FTextesSerie.find(cle);
    if (it == FTextesSerie.end()) it = FTextesSerie.emplace(cle, OctetsNonBlancs(TexteLieu(AListes))).first;
    if (!it->second.isEmpty()) ALignes.Ligne("LOCATION;LANGUAGE=fr:", it->second);
}

QString TExportIcalOV::TexteLieu(const TListesEvenement& AListes) const {
    const TImpChoixRendu choix(FBase);
    QString lieu;
    for (uint32_t salle : AListes.Salles) {
        const QString nom = Rogner(choix.StrSalleSelonRendu(salle, FRenduEvenement.FRenduSalle));
        if (nom.isEmpty()) continue;
        if (!lieu.isEmpty()) lieu += u", ";
        lieu += nom;
    }
    return lieu;
}

void TExportIcalOV::AjouterEvenementAnnulation(TLignesIcal& ALignes, uint32_t AAnnulation,
                                               TypeDomaine ASemaines) {
    const TypeAnnulationCours* a = nullptr;
    if (!FBase.ObjetRequis<TXiAnnulationCours>()->TrouverPointeurArticle(AAnnulation, a) ||
        !FBase.ObjetRequis<TRequetesAnnulationCours>()->EstPlaceDefinie(a->Place) ||
        !MatiereEstPubliee(FBase, a->NumeroMatiere) || ASemaines.EstVide())
        return;
    const uint32_t w = ASemaines.PremiereSemaine();
    // Kept apart from the courses: a cancellation may bear a course's number.
    if (!MarquerEcrit(AAnnulation, w, true)) return;
    ALignes << "BEGIN:VEVENT"
            << "CATEGORIES:Orvelane";
    ALignes.Ligne("DTSTAMP:", FHorodatage);
    if (const QByteArray annulation = ValeurModification(a->DateAnnulation); !annulation.isEmpty())
        ALignes.Ligne("LAST-MODIFIED:", annulation);
    ALignes.Ligne("UID: ", cMarqueEditeurUtf8, " ", FIdentifiantPrincipal, u" - ANNULÉ - ", a->Ident, " - ",
                  w);
    ALignes.Ligne("DTSTART:", DebutOuFin(a->Place, a->Duree, w, false));
    ALignes.Ligne("DTEND:", DebutOuFin(a->Place, a->Duree, w, true));
    ALignes.Ligne(
        u"SUMMARY"_qs + cLang + u':' +
        EchapperTexteIcal(u"ANNULÉ : "_qs + TexteCours(FRenduEvenement, AAnnulation, true, ASemaines, true)));
    AjouterLieu(ALignes, ListesEvenement(AAnnulation, ASemaines, true));
    QString motif;
    FBase.ObjetRequis<TRequetesVisuAnnulationCours>()->GetLibelleMotif(AAnnulation, motif);
    ALignes << u"DESCRIPTION"_qs + cLang + u':' +
                   EchapperTexteIcal(u"Motif d'annulation : "_qs + motif + cSautLigneDetail +
                                     TexteCours(FRenduCours, AAnnulation, false, ASemaines, true))
            << u"END:VEVENT"_qs;
}

void TExportIcalOV::AjouterEvenementFerie(TLignesIcal& ALignes, uint32_t AFerie) {
    const TypeJourFerie* f = nullptr;
    if (!FBase.ObjetRequis<TXiJourFerie>()->TrouverPointeurArticle(AFerie, f)) return;
    const TJoursOuvres* jours = FBase.ObjetRequis<TParametresTemps>()->JoursOuvres();
    const int premier = jours->RecupererLePremierJourOuvre();
    const TDateTime debutFenetre = std::floor(DateSemaine(premier, FDomaine.PremiereSemaine()));
    const TDateTime finFenetre = std::floor(DateSemaine(premier, FDomaine.DerniereSemaine()));
    const TDateTime debut = std::floor(f->DateDebut), fin = std::floor(f->DateFin);
    if ((debut < debutFenetre && fin < debutFenetre) || (debut > finFenetre && fin > finFenetre)) return;
    ALignes << "BEGIN:VEVENT"
            << "CATEGORIES:Orvelane";
    ALignes.Ligne("DTSTAMP:", FHorodatage);
    ALignes.Ligne("UID: ", cMarqueEditeurUtf8, " ", FIdentifiantPrincipal, u" - Férié - ", f->Ident);
    ALignes << u"DTSTART;VALUE=DATE:"_qs + DateIcal(std::max(debut, debutFenetre))
            << u"DTEND;VALUE=DATE:"_qs + DateIcal(std::min(fin, finFenetre) + 1)
            << u"SUMMARY"_qs + cLang + u':' + (debut != fin ? u"Vacances"_qs : u"Férié"_qs)
            << u"END:VEVENT"_qs;
}

void TExportIcalOV::AjouterEvenements(TLignesIcal& ALignes, const std::vector<uint32_t>& AUtiles) {
    std::vector<const TCoursRessource*> cours;
    for (uint32_t n : AUtiles) cours.push_back(&CoursDeRessource(n));
    for (uint32_t w = 1; w <= 55; ++w)
        for (size_t i = 0; i < cours.size(); ++i)
            for (uint32_t n : cours[i]->ParSemaine[w]) AjouterEvenementCours(ALignes, n, w, i);
    if (FAvecCoursAnnules) {
        const TJoursOuvres* jours = FBase.ObjetRequis<TParametresTemps>()->JoursOuvres();
        auto* annulations = FBase.ObjetRequis<TRequetesAnnulationCours>();
        for (uint32_t w = 1; w <= 55; ++w) {
            if (!FDomaine.Contient(w)) continue;
            TypeDomaine semaine;
            semaine.AjouterSemaine(w);
            TypeEnsembleCardinalDomaine trouvees;
            annulations->GetAnnulationsDeRessourceEntreDates(
                FNumeroRessourcePrincipale, semaine,
                std::floor(DateSemaine(jours->RecupererLePremierJourOuvre(), w)),
                std::floor(DateSemaine(jours->RecupererLeDernierJourOuvre(), w)), trouvees);
            for (int32_t k = 0; k < trouvees.Count(); ++k)
                AjouterEvenementAnnulation(ALignes, trouvees[k].Numero, trouvees[k].Domaine * semaine);
        }
    }
    for (uint32_t n : FBase.ObjetRequis<TXiJourFerie>()->Numeros()) AjouterEvenementFerie(ALignes, n);
}

QString TExportIcalOV::ConstruireCalendrier(uint32_t ARessourcePrincipale,
                                            const std::vector<uint32_t>& AUtiles) {
    ConstruireDansSortie(ARessourcePrincipale, AUtiles);
    return QString::fromUtf8(FSortie.data(), qsizetype(FSortie.size()));
}

std::string TExportIcalOV::ConstruireOctetsCalendrier(uint32_t ARessourcePrincipale,
                                                      const std::vector<uint32_t>& AUtiles) {
    ConstruireDansSortie(ARessourcePrincipale, AUtiles);
    return FSortie;
}

void TExportIcalOV::ConstruireDansSortie(uint32_t ARessourcePrincipale,
                                         const std::vector<uint32_t>& AUtiles) {
    FNumeroRessourcePrincipale = ARessourcePrincipale;
    // Each calendar starts with a fresh event table.
    ++FCalendrier;
    FAnnulationsEcrites.clear();
    FEvenementsEcrits = 0;
    // Names are kept for a whole run, when the base cannot change between calendars.
    if (!FDansUneSerie) OublierSerie();
    FRelationsEleve.resize(AUtiles.size());
    for (TRelationsUtile& siennes : FRelationsEleve) {
        siennes.Toujours = false;
        siennes.Relations.clear();
    }
    if (FEstEleve) {
        // One walk of the student's relations, rather than one search per resource.
        auto* relations = FBase.ObjetRequis<TXiRelationRessourceEleve>();
        for (uint32_t n : relations->RelationsDEleve(ARessourcePrincipale)) {
            const TypeRelationRessourceEleve* r = relations->GetPointeurArticleExistant(n);
            const auto u = std::find(AUtiles.begin(), AUtiles.end(), r->NumeroRessource);
            if (u == AUtiles.end()) continue;
            TRelationsUtile& siennes = FRelationsEleve[size_t(u - AUtiles.begin())];
            siennes.Relations.push_back(r);
            siennes.Toujours |= r->DateEntree == 0 && r->DateSortie == 0;
        }
    }
    // The weeks in which the main resource takes part in each of its courses, read once.
    FSemainesPrincipale.clear();
    {
        TypeEnsembleCardinalDomaine siens;
        FBase.ObjetRequis<TRequetesCours>()->GetCoursEtDomainesDeRessource(ARessourcePrincipale, siens);
        for (int32_t i = 0; i < siens.Count(); ++i)
            FSemainesPrincipale[siens[i].Numero].AjouterDomaine(siens[i].Domaine);
    }
    auto* temps = FBase.ObjetRequis<TParametresTemps>();
    const TJoursOuvres* jours = temps->JoursOuvres();
    const int premier = jours->RecupererLePremierJourOuvre(), dernier = jours->RecupererLeDernierJourOuvre();
    const QString cle = ClePrincipale(ARessourcePrincipale);
    // A student's calendar names the resources it shows.
    QString nomCalendrier = cle;
    if (FEstEleve && !AUtiles.empty()) {
        QStringList cles;
        for (uint32_t n : AUtiles) {
            auto [it, neuve] = FClesRessources.try_emplace(n);
            if (neuve) it->second = StrRessource(n, u" "_qs);
            cles << it->second;
        }
        nomCalendrier += u" ("_qs + cles.join(u", "_qs) + u')';
    }
    const TDateTime maintenant = Horloge();
    // Read once per calendar: the system's clock costs a time-zone lookup per call.
    FHorodatage = TexteDateHeureIcal(maintenant, true).toUtf8();
    FIdentifiantPrincipal = Identifiant(ARessourcePrincipale).toUtf8();
    int annee, mois, jour;
    DecodeDate(maintenant, annee, mois, jour);
    QString etablissement;
    {
        auto* etablissements = FBase.ObjetRequis<TXiEtablissement>();
        const TypeEtablissement* e = nullptr;
        if (etablissements->TrouverPointeurArticle(etablissements->NumeroEtablissementPrincipal(), e))
            etablissement = e->Nom;
        if (etablissement.isEmpty()) etablissement = GetNomEtablissementParDefaut();
    }
    // The period's texts are the same in every calendar of the run.
    TTextesPeriode& periode = FTextesPeriode;
    if (!periode.Lus) {
        periode.CalStart = DateIcal(DateSemaine(premier, FDomaine.PremiereSemaine()));
        periode.CalEnd = DateIcal(DateSemaine(dernier, FDomaine.DerniereSemaine()));
        periode.PeriodeCourte = TMethodesDomaineOV::ToStrDateOV(FDomaine, premier, temps->PremiereDate(),
                                                                dernier, u"duau dd mm yyyy");
        periode.PeriodeLongue = TMethodesDomaineOV::ToStrDateOV(FDomaine, premier, temps->PremiereDate(),
                                                                dernier, u"duau dd mmmm yyyy");
        periode.Semaines = TMethodesDomaine::ToStrSemaineDomaine(FDomaine, temps->PremiereDate(), false);
        periode.Lus = true;
    }
    // Written into the run's one buffer, which keeps its room from calendar to calendar.
    TLignesIcal lignes;
    lignes.Octets = std::move(FSortie);
    lignes.Octets.clear();
    lignes << u"BEGIN:VCALENDAR"
           << u"PRODID"_qs + cLang + u':' + cMarqueEditeur + u" - ORV"_qs +
                  QString::number(annee).rightJustified(4, u'0')
           << u"VERSION:2.0"_qs << u"METHOD:PUBLISH"_qs
           << u"X-CALSTART:"_qs + periode.CalStart + u"T000000Z"_qs
           << u"X-CALEND:"_qs + periode.CalEnd + u"T000000Z"_qs
           << u"X-WR-CALNAME"_qs + cLang + u':' +
                  EchapperTexteIcal(u"ORV - "_qs + nomCalendrier + u" - "_qs + periode.PeriodeCourte)
           << u"X-WR-CALDESC"_qs + cLang + u':' +
                  EchapperTexteIcal(u"Emploi du temps de "_qs + cle + u" généré par OV ("_qs +
                                    cMarqueEditeur + u") le "_qs + FormatDateTime(u"dd/mm/yyyy", maintenant) +
                                    u" - "_qs + etablissement + u" - valable sur la période "_qs +
                                    periode.PeriodeLongue + u" - Semaines : "_qs + periode.Semaines);
    AjouterEvenements(lignes, AUtiles);
    lignes << "END:VCALENDAR";
    FSortie = std::move(lignes.Octets);
}

void TExportIcalOV::OublierSerie() {
    FListes = {};
    FNomsRendus.clear();
    FHoraires.clear();
    FJours.clear();
    FCoursSerie.clear();
    FListesSerie.clear();
    FTextesSerie.clear();
    FCoursRessources.clear();
    FTextesPeriode = {};
    FClesRessources.clear();
}

TypeOptionsFiltreCours TExportIcalOV::FiltrePourRessource(uint32_t ARessource,
                                                          TypeOptionsFiltreCours AFiltreCours) const {
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ARessource, r) || r->Genre != G::Classe)
        return AFiltreCours;
    // A degree group none of whose parts is an extract shows its parts' courses too.
    const TypeEnsembleCardinal parties =
        FBase.ObjetRequis<TRequetesRessources>()->RessourcesLiees(ARessource);
    for (int32_t i = 0; i < parties.Count(); ++i)
        if (FBase.ObjetRequis<TRequetesVisuRessources>()->EstExtrait(parties[i], false, {}))
            return AFiltreCours;
    return AFiltreCours | FiltreDe(impAvecPartiePourClasse) | FiltreDe(impAvecOptionPourClasse);
}

TypeRessourcesParGrille TExportIcalOV::GrillesDesPositions(const std::vector<uint32_t>& APositions,
                                                           TypeOptionsFiltreCours AFiltreCours,
                                                           bool AMembresDiplome) const {
    auto* relations = FBase.ObjetRequis<TXiRelationRessources>();
    auto* ressources = FBase.ObjetRequis<TXiRessource>();
    const bool regrouper = (AFiltreCours & FiltreDe(impRegrouperRessourcesMemeClasse)) != 0;
    TypeRessourcesParGrille grilles;
    for (uint32_t position : APositions) {
        // A position past the index designates no row.
        const uint32_t n =
            position > uint32_t(INT32_MAX) ? 0 : relations->CleTri()->NumeroDeRang(int32_t(position));
        const TypeRelationRessources* r = nullptr;
        if (n == 0 || !relations->TrouverPointeurArticle(n, r) ||
            !ressources->ArticleExiste(r->NumeroRessource2))
            continue;
        const uint32_t second = r->NumeroRessource2;
        std::vector<uint32_t> utiles = ListerRessourcesUtiles(
            second, AMembresDiplome ? FiltrePourRessource(second, AFiltreCours) : AFiltreCours);
        if (!regrouper) {
            grilles.push_back({position, second, std::move(utiles)});
            continue;
        }
        // Rows of one first resource make one calendar of theirs.
        const uint32_t premier = r->NumeroRessource1;
        auto g = std::find_if(grilles.begin(), grilles.end(), [&](const TypeRessourceGrille& AG) {
            return AG.NumeroRessourcePrincipale == premier;
        });
        if (g == grilles.end()) g = grilles.insert(grilles.end(), {position, premier, {}});
        for (uint32_t u : utiles)
            if (std::find(g->RessourcesUtiles.begin(), g->RessourcesUtiles.end(), u) ==
                g->RessourcesUtiles.end())
                g->RessourcesUtiles.push_back(u);
    }
    return grilles;
}

QString TExportIcalOV::TitreAttenteExport(uint32_t APremier) const {
    if (FEstEleve) return LoadResString(ExportIcal_RS_AttenteEleves);
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(APremier, r)) return {};
    switch (r->Genre) {
        case G::Professeur:
            return LoadResString(ExportIcal_RS_AttenteProfesseurs);
        case G::Classe:
            return LoadResString(ExportIcal_RS_AttenteClasses);
        case G::Salle:
            return LoadResString(ExportIcal_RS_AttenteSalles);
        default:
            return {};
    }
}

bool TExportIcalOV::GenererICALTableauRessource(const std::vector<uint32_t>& ARessources,
                                                TypeOptionsFiltreCours AFiltreCours, bool ANomFichierAvecUID,
                                                bool ANomFichierAvecCleUnique) {
    FNomFichierAvecUID = ANomFichierAvecUID;
    FNomFichierAvecCleUnique = ANomFichierAvecCleUnique;
    auto* ressources = FBase.ObjetRequis<TXiRessource>();
    auto* eleves = FBase.ObjetRequis<TXiEleve>();
    TypeRessourcesParGrille grilles;
    for (uint32_t n : ARessources) {
        if (FEstEleve) {
            if (eleves->ArticleExiste(n)) grilles.push_back({0, n, {}});
        } else if (ressources->ArticleExiste(n)) {
            grilles.push_back({0, n, ListerRessourcesUtiles(n, FiltrePourRessource(n, AFiltreCours))});
        }
    }
    return EcrireCalendriers(grilles);
}

bool TExportIcalOV::GenererICAL(const TListeExportIcal& AListeAExporter, TypeOptionsFiltreCours AFiltreCours,
                                bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) {
    const auto* liste = dynamic_cast<const TListeExportIcalOV*>(&AListeAExporter);
    if (!liste) throw EInvalidCast(LoadResString(SysConst_SInvalidCast));
    FNomFichierAvecUID = ANomFichierAvecUID;
    FNomFichierAvecCleUnique = ANomFichierAvecCleUnique;
    FAvecCoursAnnules = (AFiltreCours & FiltreDe(impAvecCoursAnnules)) != 0;
    TypeRessourcesParGrille grilles;
    if (FEstEleve) {
        auto* eleves = FBase.ObjetRequis<TXiEleve>();
        for (uint32_t n : liste->FListeAExporter)
            if (eleves->ArticleExiste(n)) grilles.push_back({0, n, {}});
    } else {
        grilles = GrillesDesPositions(liste->FListeAExporter, AFiltreCours, true);
    }
    return EcrireCalendriers(grilles);
}

bool TExportIcalOV::GenererFluxICAL(const std::vector<uint32_t>& AEntrees,
                                    TypeOptionsFiltreCours AFiltreCours, QStringList& ASortie) {
    ASortie.clear();
    TypeRessourcesParGrille grilles;
    if (FEstEleve) {
        auto* eleves = FBase.ObjetRequis<TXiEleve>();
        for (uint32_t n : AEntrees)
            if (eleves->ArticleExiste(n)) grilles.push_back({0, n, {}});
    } else {
        grilles = GrillesDesPositions(AEntrees, AFiltreCours, false);
    }
    OublierSerie();
    FDansUneSerie = true;
    FTablePartagee = true;
    FEvenementsPartages.clear();
    const auto finSerie = qScopeGuard([this] {
        FDansUneSerie = false;
        FTablePartagee = false;
        FEvenementsPartages.clear();
    });
    size_t evenements = 0;
    std::set<QString> textes;
    for (TypeRessourceGrille& g : grilles) {
        if (FEstEleve) g.RessourcesUtiles = RessourcesDeLEleve(g.NumeroRessourcePrincipale);
        ConstruireDansSortie(g.NumeroRessourcePrincipale, g.RessourcesUtiles);
        evenements += FEvenementsEcrits;
        textes.insert(QString::fromUtf8(FSortie.data(), qsizetype(FSortie.size())));
    }
    for (const QString& t : textes) ASortie << t;
    return !FIgnorerCalendrierVide || evenements > 0;
}

bool TExportIcalOV::EcrireCalendriers(TypeRessourcesParGrille& AGrilles) {
    FichiersEcrits.clear();
    if (FRepertoire.isEmpty() || !TDirectory::CreateDirectory(FRepertoire)) return false;
    OublierSerie();
    FDansUneSerie = true;
    const auto finSerie = qScopeGuard([this] { FDansUneSerie = false; });
    // Each calendar is written whole, replacing the former file; they go on the disk
    // together, one flush for the run rather than one per calendar.
    platform::RemplacementsGroupes lot;
    const QString titre =
        AGrilles.empty() ? QString() : TitreAttenteExport(AGrilles.front().NumeroRessourcePrincipale);
    try {
        VueModele().Patienter(titre, [&](IProgression& AProgression) {
            AProgression.SetValeurMax(uint32_t(AGrilles.size()));
            for (TypeRessourceGrille& g : AGrilles) {
                const uint32_t n = g.NumeroRessourcePrincipale;
                if (FEstEleve) g.RessourcesUtiles = RessourcesDeLEleve(n);
                ConstruireDansSortie(n, g.RessourcesUtiles);
                if (!FIgnorerCalendrierVide || FEvenementsEcrits > 0) {
                    const std::string& octets = FSortie;
                    const QString nom = NomFichierGenere(n);
                    const QString chemin =
                        Confiner ? Confiner(FRepertoire, nom) : TPath::Make(FRepertoire, nom);
                    int erreur = 0;
                    if (chemin.isEmpty() || !lot.Ajouter(chemin, octets.data(), int64_t(octets.size()),
                                                         cModeFichiersExport, erreur))
                        throw Exception(LoadResString(ExportIcal_RS_FichierNonCree),
                                        {chemin.isEmpty() ? nom : chemin});
                    FichiersEcrits << chemin;
                }
                AProgression.Avancer();
            }
        });
    } catch (...) {
        // The calendars written before the failure stay, as they would one by one.
        int erreur = 0;
        lot.Valider(erreur);
        throw;
    }
    int erreur = 0;
    QString echec;
    if (!lot.Valider(erreur, &echec)) throw Exception(LoadResString(ExportIcal_RS_FichierNonCree), {echec});
    return true;
}

}  // namespace orv
