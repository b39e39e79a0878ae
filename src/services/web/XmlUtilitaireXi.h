// References from web documents to articles of the planning tables. An article is an
// element whose "N" holds the article's ident in its table (never its article number,
// which only means something inside one server run); "G" gives the element's kind, "P" the
// article's rank, "L" a label, "E" a change state and "I" an index. Elements made on the web
// side for articles that do not exist yet carry a negative "N", a virtual number, which the
// server replaces by the ident of the article it created.
//
//   TXmlUtilitaireXi                   the reading and writing of such elements for one table
//   TXmlUtilitaireXiOv                 the same with the label of the table's articles
//   TXmlUtilitaireXiRessourceInternet  the table chosen from the kind of web resource
//   TXmlUtilitaireXiDemandeur          the same for the requester of a room booking
//   TXmlUtilitaireXiPublicationSurInternet  the web-publication settings of a web space
//   TXmlDonnee                         one utility per table over a planning base, shared by
//                                      the handlers of the web-entry service
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "services/web/XmlUtilitaire.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TBaseXiOV;
class TParametresConfiguration;
class TXiCopieUtilisateur;
class TXiPublicationSurInternet;
enum class TypeDemandeurDemandeReservation : uint8_t;
class TXiRessource;

enum class TypeXmlEtatNoeud : uint8_t {
    XmlEtatNoeud_Aucun = 0,
    XmlEtatNoeud_Creation = 1,
    XmlEtatNoeud_Modification = 2,
    XmlEtatNoeud_Suppression = 3,
    XmlEtatNoeud_FilsModification = 4,
};
using ListeXmlEtatNoeud = std::vector<TypeXmlEtatNoeud>;

class TXmlUtilitaireXi : public TXmlUtilitaire {
public:
    // The table is not owned and may be nil (a base without it): every number then reads 0.
    explicit TXmlUtilitaireXi(TXiClientServeur_* AXi) : FXi(AXi) {}
    virtual ~TXmlUtilitaireXi() = default;

    TXiClientServeur_* Xi() const { return FXi; }
    // The label of an article; empty here.
    virtual QString StrLibelle(uint32_t ANumero);

    // Without doubles, an existing child ANom with the article's ident is answered and
    // nothing is written; otherwise a new element: "G" when AGenre is 0 or more, "N" the
    // ident (0 for number 0), "L" the label (StrLibelle when ALibelle is empty) when not
    // empty. No rank is written: no utility here holds an index yet.
    TNoeudXml CreerNoeud(TNoeudXml ANoeud, const QString& ANom, uint32_t ANumero, int32_t AGenre,
                         const QString& ALibelle, bool AAvecIndex, bool AAvecDoublon);
    // Appends ANom with "G", "N", "P" each when 0 or more and "L" when not empty.
    static TNoeudXml CreerCategorie(TNoeudXml APere, const QString& ANom, int32_t AGenre, int32_t ANumero,
                                    const QString& ALibelle, int32_t APosition);
    // "[$", "#L#" and the label when not empty, "#N#", the ident and "/", the kind and "/"
    // when 0 or more, the position and "/" when 0 or more (after one more "/" without a kind),
    // "#?#" and the infos when not empty, "$]".
    QString ArticleToString(uint32_t ANumero, const QString& ALibelle, int32_t AGenre, int32_t APosition,
                            const QString& AChaineInfos = {});

    static bool GetIdent(uint32_t& AIdent, TNoeudXml ANoeud, const QString& ANom) {
        return GetCardinalAttribut(AIdent, ANoeud, ANom, QStringLiteral("N"));
    }
    static bool GetIdentEntier(int32_t& AIdent, TNoeudXml ANoeud, const QString& ANom) {
        return GetIntegerAttribut(AIdent, ANoeud, ANom, QStringLiteral("N"));
    }
    // False for a missing element; True with 0 for an element without "N" or with "N" 0;
    // else the article of that ident, True when it is live (False and 0 for an ident no
    // article has).
    bool GetNumeroNoeud(uint32_t& ANumero, TNoeudXml ANoeud, const QString& ANom);
    // The first child ANom whose "N" is AIdent; nil when none.
    static TNoeudXml GetNoeudParIdent(TNoeudXml ANoeud, const QString& ANom, uint32_t AIdent);
    TNoeudXml GetNoeudParNumero(TNoeudXml ANoeud, const QString& ANom, uint32_t ANumero);
    bool ExisteNumero(TNoeudXml ANoeud, const QString& ANom, uint32_t ANumero) {
        return GetNoeudParNumero(ANoeud, ANom, ANumero) != nullptr;
    }
    static TNoeudXml GetCategorie(TNoeudXml ANoeud, const QString& ANom) { return Trouver(ANoeud, ANom); }
    // The first child ANom whose "G" is AGenre (no "G" counts as 0).
    static TNoeudXml GetCategorieParGenre(TNoeudXml ANoeud, const QString& ANom, uint32_t AGenre);
    static TNoeudXml GetCategorieParLibelle(TNoeudXml ANoeud, const QString& ANom, const QString& ALibelle);
    // "L" with line breaks as CR LF; empty when the element or the attribute is missing.
    static bool GetLibelle(QString& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetGenre(uint32_t& AGenre, TNoeudXml ANoeud, const QString& ANom) {
        return GetCardinalAttribut(AGenre, ANoeud, ANom, QStringLiteral("G"));
    }
    // "E" 1, 2 and 3 give that state; anything else (4 included) none. False when the
    // element is missing.
    static bool GetEtat(TypeXmlEtatNoeud& AGenreEtat, TNoeudXml ANoeud, const QString& ANom);
    static bool GetIndice(uint32_t& AIndice, TNoeudXml ANoeud, const QString& ANom) {
        return GetCardinalAttribut(AIndice, ANoeud, ANom, QStringLiteral("I"));
    }
    static bool GetPosition(uint32_t& APosition, TNoeudXml ANoeud, const QString& ANom) {
        return GetCardinalAttribut(APosition, ANoeud, ANom, QStringLiteral("P"));
    }
    static bool SetIdent(uint32_t AIdent, TNoeudXml ANoeud, const QString& ANom) {
        return AjouterAttribut(ANoeud, ANom, QStringLiteral("N"), int64_t(AIdent));
    }
    bool SetNumeroNoeud(uint32_t ANumero, TNoeudXml ANoeud, const QString& ANom) {
        return SetIdent(Ident(ANumero), ANoeud, ANom);
    }
    static bool SetPosition(TNoeudXml ANoeud, const QString& ANom, int32_t APosition) {
        return AjouterAttribut(ANoeud, ANom, QStringLiteral("P"), int64_t(APosition));
    }
    // The non-zero idents of the children ANom (all children for an empty name) in document
    // order, duplicates kept; with AEtats, only children whose state is one of them.
    static std::vector<uint32_t> GetListeIdents(TNoeudXml ANoeud, const QString& ANom,
                                                const ListeXmlEtatNoeud& AEtats = {});
    // Those idents as live article numbers, appended in order.
    bool GetListeNumeroNoeud(std::vector<uint32_t>& AListe, TNoeudXml ANoeud, const QString& ANom,
                             const ListeXmlEtatNoeud& AEtats = {});

    // Every descendant of ANoeud (not ANoeud itself) whose "N" reads ANumeroVirtuel gets the
    // ident of ANumeroCree.
    bool ActualiserNumeros(TNoeudXml ANoeud, int32_t ANumeroVirtuel, uint32_t ANumeroCree);
    // When "N" of ANoeudSource's child is negative, ActualiserNumeros on ANoeudCible with it
    // and True; False, nothing changed, otherwise.
    bool RemplacerNumerosVirtuelsDeNumeroDeNoeud(TNoeudXml ANoeudCible, uint32_t ANumeroArticleCree,
                                                 TNoeudXml ANoeudSource, const QString& ANomNoeudSource);

    uint32_t Ident(uint32_t ANumero) const { return FXi && ANumero ? FXi->IdentParNumero(ANumero) : 0; }

protected:
    TXiClientServeur_* FXi;  // not owned; may be nil
};

// A table's utility with the label of its articles: the given reading, empty for a number
// that designates no article.
class TXmlUtilitaireXiOv : public TXmlUtilitaireXi {
public:
    using TLibelle = std::function<QString(uint32_t)>;
    explicit TXmlUtilitaireXiOv(TXiClientServeur_* AXi, TLibelle ALibelle = {})
        : TXmlUtilitaireXi(AXi), FLibelle(std::move(ALibelle)) {}
    QString StrLibelle(uint32_t ANumero) override { return FLibelle ? FLibelle(ANumero) : QString(); }

private:
    TLibelle FLibelle;
};

// Resources seen from the web: the table comes from the kind ("G", a
// TypeHttpRessourceInternet), and the resources' table also checks the resource's own kind.
class TXmlUtilitaireXiRessourceInternet : public TXmlUtilitaireOv {
public:
    // None is owned; each may be nil.
    TXmlUtilitaireXiRessourceInternet(TXmlUtilitaireXi* ARessource, TXmlUtilitaireXi* AEleve,
                                      TXmlUtilitaireXi* AUtilisateur, TXmlUtilitaireXi* APersonnel,
                                      TXmlUtilitaireXi* AMatiere)
        : FRessource(ARessource),
          FEleve(AEleve),
          FUtilisateur(AUtilisateur),
          FPersonnel(APersonnel),
          FMatiere(AMatiere) {}

    // A missing child: 0, RessourceInternetAucune and True. Otherwise the kind from "G"
    // (teachers when missing or out of range) and the article of the ident in "N" in that
    // kind's table; True when it exists (and, for resources, is of the kind's own genre).
    // ANumero is the number found even when the answer is False.
    bool GetNumeroEtGenre(uint32_t& ANumero, TypeHttpRessourceInternet& AGenre, TNoeudXml ANoeud,
                          const QString& ANom);
    TNoeudXml CreerNoeud(TNoeudXml APere, const QString& ANom, uint32_t ANumero,
                         TypeHttpRessourceInternet AGenreRessourceInternet, const QString& ALibelle,
                         bool AAvecIndex, bool AAvecDoublon);

private:
    TXmlUtilitaireXi* Utilitaire(TypeHttpRessourceInternet AGenre) const;

    TXmlUtilitaireXi* FRessource;
    TXmlUtilitaireXi* FEleve;
    TXmlUtilitaireXi* FUtilisateur;
    TXmlUtilitaireXi* FPersonnel;
    TXmlUtilitaireXi* FMatiere;
};

// Who asked for a room booking: a teacher (the resources' table) or a user (the copies of
// users), "G" being the TypeDemandeurDemandeReservation ordinal.
class TXmlUtilitaireXiDemandeur : public TXmlUtilitaireOv {
public:
    // Neither is owned; each may be nil.
    TXmlUtilitaireXiDemandeur(TXmlUtilitaireXi* ARessource, TXmlUtilitaireXi* AUtilisateur)
        : FRessource(ARessource), FUtilisateur(AUtilisateur) {}
    // Nil, nothing written, for a kind of requester without a table.
    TNoeudXml CreerNoeud(TNoeudXml APere, const QString& ANom, uint32_t ANumero,
                         TypeDemandeurDemandeReservation AGenre, const QString& ALibelle, bool AAvecIndex,
                         bool AAvecDoublon);

private:
    TXmlUtilitaireXi* FRessource;
    TXmlUtilitaireXi* FUtilisateur;
};

// The web-publication settings of a web space as the web side reads them: under an
// element, the published settings below one node, each category as an element named after
// it ("G" its number) holding its own, each other setting as a typed value element.
class TXmlUtilitaireXiPublicationSurInternet : public TXmlUtilitaireXiOv {
public:
    // Neither is owned; each may be nil (no settings, students managed).
    TXmlUtilitaireXiPublicationSurInternet(TXiPublicationSurInternet* AXi,
                                           TParametresConfiguration* AConfiguration);
    // Writes under ANoeud the published children of the setting AIdentPere (0: the top)
    // for the web space AGenreEspace, recursively. At the top only the space's own
    // "Espace" passes ("Divers" and "PageAccueil" alone in the reception space); tabs that
    // need students managed, and the students' "MesDonnees" and the "Compte" tabs as
    // identification asks, are left out. ANoeudParametres is not used. The answer is
    // empty.
    QString AjouterParametres(TNoeudXml ANoeud, TNoeudXml ANoeudParametres, TypeHttpEspace AGenreEspace,
                              uint32_t AIdentPere, bool AAvecIdentificationExterne);

private:
    TXiPublicationSurInternet* FPublication;
    TParametresConfiguration* FConfiguration;
};

// One utility per table of a planning base; the base outlives it. Tables the base does not
// hold give utilities over no table.
class TXmlDonnee {
public:
    explicit TXmlDonnee(TBaseXiOV* ABaseXiOv);
    ~TXmlDonnee();
    TXmlDonnee(const TXmlDonnee&) = delete;
    TXmlDonnee& operator=(const TXmlDonnee&) = delete;

    TBaseXiOV* BaseXiOv() const { return FBaseXiOv; }
    TXmlUtilitaireProduit* GetUtilitaire() { return &FUtilitaire; }

    TXmlUtilitaireOv FUtilitaire;
    std::unique_ptr<TXmlUtilitaireXiOv> FAbsenceEleve, FAnnulationCours, FCalendrier, FCours,
        FDemandeReservation, FDocumentJoint, FEleve, FFamille, FMatiere, FMotifAbsence, FPersonnel,
        FProgramme, FProgrammeContenu, FRessource, FSite, FSousFamille, FTypologieCours, FUtilisateur;
    std::unique_ptr<TXmlUtilitaireXiPublicationSurInternet> FPublicationSurInternet;
    std::unique_ptr<TXmlUtilitaireXiRessourceInternet> FRessourceInternet;
    std::unique_ptr<TXmlUtilitaireXiDemandeur> FDemandeur;

private:
    TBaseXiOV* FBaseXiOv;  // not owned
};

// The label of a calendar: its own, "Défaut" when empty or when the number designates none.
QString LibelleCalendrierXml(TBaseXiOV* ABase, uint32_t ANumero);

}  // namespace orv
