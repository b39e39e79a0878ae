// The rules of the security tab's two screens, without a display: the settings frame reads
// the whole settings text of the client/server security into its controls' state and writes
// it back after each change the administrator makes; the monitoring panel reads the two
// display texts the settings produce (connected addresses, recent saturations).
//
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "network/tcp/ParametreSecuriteClientServeur.h"

ORV_RESOURCESTRING(SecuriteCS_RS_Titre, u"Paramètres de sécurité");
ORV_RESOURCESTRING(SecuriteCS_RS_Controle, u"Contrôle des adresses IP non privilégiées");
ORV_RESOURCESTRING(SecuriteCS_RS_Desactive, u"Désactivé");
ORV_RESOURCESTRING(SecuriteCS_RS_Faible, u"Faible");
ORV_RESOURCESTRING(SecuriteCS_RS_Moyen, u"Moyen");
ORV_RESOURCESTRING(SecuriteCS_RS_Eleve, u"Élevé");
ORV_RESOURCESTRING(SecuriteCS_RS_InterdireClient, u"Interdire ces adresses pour OVClient");
ORV_RESOURCESTRING(SecuriteCS_RS_Privilegiees, u"Adresses privilégiées");
ORV_RESOURCESTRING(SecuriteCS_RS_Filtrage, u"Filtrage des applications");
ORV_RESOURCESTRING(SecuriteCS_RS_ServeurDepuis, u"Connecter OV Serveur uniquement depuis :");
ORV_RESOURCESTRING(SecuriteCS_RS_NetDepuis, u"Connecter OV.net uniquement depuis :");
ORV_RESOURCESTRING(SecuriteCS_RS_ServiceWebDepuis, u"Connecter OVServiceWeb uniquement :");
ORV_RESOURCESTRING(SecuriteCS_RS_ParAutorisation, u"Gérer les adresses par autorisation");
ORV_RESOURCESTRING(SecuriteCS_RS_ParInterdiction, u"Gérer les adresses par interdiction");
ORV_RESOURCESTRING(SecuriteCS_RS_Controlees, u"Adresses contrôlées");
ORV_RESOURCESTRING(SecuriteCS_RS_NouvelleAdresse, u"Nouvelle adresse");
ORV_RESOURCESTRING(SecuriteCS_RS_AdresseInvalide, u"Adresse invalide");
ORV_RESOURCESTRING(SecuriteCS_RS_De, u"De");
ORV_RESOURCESTRING(SecuriteCS_RS_A, u"A");
ORV_RESOURCESTRING(SecuriteCS_RS_AdressesConnectees, u"Adresses IP connectées");
ORV_RESOURCESTRING(SecuriteCS_RS_Saturations,
                   u"Dernières saturations du serveur sur le réseau local (1heure)");
ORV_RESOURCESTRING(SecuriteCS_RS_Rafraichir, u"Rafraîchir");

namespace orv {

// One row of the settings frame's working table: an address range of a kind, or (both
// addresses empty) an application filter.
struct TypeEnregistrementParametreSecuriteClientServeur {
    QString IP1;                // first address
    QString IP2;                // last address
    uint32_t TypeAdresse = 0;   // a TypeParametreSecuriteClientServeur
    uint32_t Interdiction = 0;  // a TypeParametreSecuriteClientServeur
};

// The working table: its rows in the order read or typed; the kind order is the one the
// text is written in.
class TXiEnregistrementParametreSecuriteClientServeur {
public:
    void Vider() { FLignes.clear(); }
    void Ajouter(TypeEnregistrementParametreSecuriteClientServeur ALigne) {
        FLignes.push_back(std::move(ALigne));
    }
    // The rows sorted by kind, equal kinds in their order of entry.
    std::vector<TypeEnregistrementParametreSecuriteClientServeur> ParType() const;
    // The rows a list shows: that kind, interdiction "Aucune", in their order of entry.
    std::vector<size_t> LignesDeListe(uint32_t AType) const;
    void Supprimer(size_t AIndex) { FLignes.erase(FLignes.begin() + qsizetype(AIndex)); }
    const std::vector<TypeEnregistrementParametreSecuriteClientServeur>& Lignes() const { return FLignes; }

private:
    std::vector<TypeEnregistrementParametreSecuriteClientServeur> FLignes;
};

// The address lists of the settings frame.
enum class TypeListeSecurite : uint8_t { Controlees, Privilegiees, Net, ServiceWeb, Serveur };
// The five application filters, in the order the text writes them.
enum class TypeFiltreSecurite : uint8_t {
    ServeurPourServeurHttp,  // CheckBoxorvelaneNetPourServeurServeurhttp (5, 6)
    ServeurPourClient,       // CheckBoxorvelaneNetPourServeurClient (5, 9)
    ServeurPourServiceWeb,   // CheckBoxorvelaneNetPourServeurInterdireServiceweb (5, 8)
    NetPourClient,           // CheckBoxorvelaneNetInterdireClient (6, 9)
    ServiceWebPourClient,    // CheckBoxServicewebInterdireClient (8, 9)
};
inline constexpr int cNombreFiltresSecurite = 5;

// What a level shows under the slider.
struct TDescriptionNiveauSecurite {
    QString Titre;
    QString Identifiants;  // each line already behind "- "
    QString Saturation;
    QString Tentatives;
    bool TitreRouge = false;
};
TDescriptionNiveauSecurite DescriptionNiveauSecurite(int ANiveau);

class TModeleParametreSecuriteClientServeur {
public:
    // Reads the settings' current text; from then on each change writes the whole text to
    // them (they store it and apply it at once). ASettings may be nil: nothing is read or
    // written then.
    explicit TModeleParametreSecuriteClientServeur(IAdminParametresSecuriteClientServeur* AParametres);

    // Clears the state, then reads ATexte when it starts with "version 1.0".
    void LireTexte(const QString& ATexte);
    QString EcrireTexte() const;

    int Niveau() const { return FNiveau; }
    bool ParInterdiction() const { return FParInterdiction; }
    bool GroupeNet() const { return FGroupeNet; }          // GroupBoxadresseorvelanenet's box
    bool GroupeServeur() const { return FGroupeServeur; }  // the hidden server group's box
    bool Filtre(TypeFiltreSecurite AFiltre) const { return FFiltres[size_t(AFiltre)]; }
    // The filter lists and check boxes are enabled while a filter group is ticked.
    bool FiltrageActif() const { return FGroupeNet || FGroupeServeur; }
    const TXiEnregistrementParametreSecuriteClientServeur& Table() const { return FTable; }
    const QString& AdresseEnAttente() const { return FAdresseEnAttente; }

    // The user's changes; each writes the text back.
    void SetNiveau(int ANiveau);
    void SetParInterdiction(bool AValeur);
    void SetGroupeNet(bool AValeur);
    void SetFiltre(TypeFiltreSecurite AFiltre, bool AValeur);

    // The kind a list holds (the controlled list's follows the radio buttons).
    uint32_t TypeListe(TypeListeSecurite AListe) const;
    // The rows a list shows, each as its first and last address.
    std::vector<std::pair<QString, QString>> LignesListe(TypeListeSecurite AListe) const;
    // The text colour of a list, 0xBBGGRR.
    uint32_t CouleurListe(TypeListeSecurite AListe) const;
    // A range typed in a list's new row: the first cell keeps the address pending, the second
    // makes the row and writes the text. An address that does not parse answers
    // "Adresse invalide" and clears the pending one; empty on success.
    QString SaisirPremiereAdresse(const QString& AAdresse);
    QString SaisirDerniereAdresse(TypeListeSecurite AListe, const QString& AAdresse);
    // The range being typed was abandoned: nothing stays pending.
    void AbandonnerPlage() { FAdresseEnAttente.clear(); }
    // Deletes the row at ARang (0-based) among the list's rows and writes the text.
    void SupprimerLigne(TypeListeSecurite AListe, int ARang);

    // How many times the text was written back (tests).
    int NombreEcritures() const { return FEcritures; }

private:
    void Changer();

    IAdminParametresSecuriteClientServeur* FParametres;
    bool FEcouter = false;  // set once the frame is filled, so that filling writes nothing
    int FEcritures = 0;
    int FNiveau = 3;
    bool FParInterdiction = false;
    bool FGroupeNet = false;
    bool FGroupeServeur = false;
    std::array<bool, cNombreFiltresSecurite> FFiltres{};
    TXiEnregistrementParametreSecuriteClientServeur FTable;
    QString FAdresseEnAttente;
    // Entries this frame does not edit (the accounts of a kind, "COMPTE"), written back as read.
    QStringList FAutresEntrees;
};

// --- the monitoring panel

struct TypePointeurAffichageIPPosteConnecte {
    TDateTime Heure = 0;
    QString IdentifiantMachine;
    uint32_t IP_1 = 0, IP_2 = 0, IP_3 = 0, IP_4 = 0;
    bool EnBlackListe = false;
    uint32_t NombreSuspension = 0;
};
struct TypePointeurAffichageDateHeureSaturation {
    TDateTime DateHeureSaturation = 0;
};

enum class TypeTriPosteConnecte : uint8_t { Heure, Adresse, Etat, Suspensions };

// The reminder line and the connected list's heading of a level.
QString RappelNiveauSecurite(int ANiveau);
QString TitreDernieresConnexions(int ANiveau);

class TModelePanneauControleSecuriteClientServeur {
public:
    // Keeps the level the settings have now and reads their report. ASettings may be nil.
    explicit TModelePanneauControleSecuriteClientServeur(IAdminParametresSecuriteClientServeur* AParametres);

    // Asks the settings again.
    void Rafraichir();
    // Reads a report: "name?value?" pairs, "IPPosteConnecte" and "DateHeureSaturation" read.
    void LireRapport(const QString& ARapport);

    int Niveau() const { return FNiveau; }
    QString Rappel() const { return RappelNiveauSecurite(FNiveau); }
    QString TitreConnectes() const { return TitreDernieresConnexions(FNiveau); }

    // The sort from a list column's name; any other column sorts by time.
    void TrierParColonne(const QString& AColonne);
    TypeTriPosteConnecte Tri() const { return FTri; }
    // The connected rows in the order of the sort.
    const std::vector<TypePointeurAffichageIPPosteConnecte>& Connectes() const { return FConnectes; }
    const std::vector<TypePointeurAffichageDateHeureSaturation>& Saturations() const { return FSaturations; }
    // The address column's text of a row: the four bytes, " - " and the machine when there is one.
    static QString TexteAdresse(const TypePointeurAffichageIPPosteConnecte& ALigne);

private:
    void Trier();

    IAdminParametresSecuriteClientServeur* FParametres;
    int FNiveau = 3;
    TypeTriPosteConnecte FTri = TypeTriPosteConnecte::Heure;
    std::vector<TypePointeurAffichageIPPosteConnecte> FConnectes;
    std::vector<TypePointeurAffichageDateHeureSaturation> FSaturations;
};

}  // namespace orv
