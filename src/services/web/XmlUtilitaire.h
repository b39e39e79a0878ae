// Reading and writing the documents exchanged with the web front end, over libxml2's tree.
//
//   TXmlUtilitaire         finds, counts, creates and deletes elements; reads and writes
//                          their attributes
//   TXmlUtilitaireProduit  the web side's conventions: typed value elements (attribute "T"
//                          gives the kind, the text the value), kinds ("G"), labels ("L"),
//                          data ("D"), activity ("A") and encipherment ("C")
//   TXmlUtilitaireOv       the reading of a web space
//
// They keep no document: every operation receives the element it works on (ANoeud or
// APere) and, usually, the name ANom of one of its children. Wherever a child ANom is found,
// an empty ANom designates ANoeud itself; otherwise it is the first child element of that
// exact name, nil when there is none or when ANoeud is nil. Readings never raise for a
// missing element or attribute: they give their defaults and False.
#pragma once

#include <libxml/tree.h>

#include <QString>
#include <cstdint>

#include "model/values/HttpChaine.h"
#include "model/values/TypesHttp.h"

namespace orv {

using TNoeudXml = xmlNodePtr;

// The text of a libxml2 string (UTF-8); empty for nil.
QString TexteXml(const xmlChar* ATexte);
// Every line break (LF, CR, or CR LF) turned into CR LF, as the web side reads texts.
QString AvecRetoursCRLF(const QString& ATexte);

class TXmlUtilitaire {
public:
    // The first child of ANoeud named ANom, nil when none or when ANoeud is nil.
    static void GetFirst(TNoeudXml& ANoeudCourant, TNoeudXml ANoeud, const QString& ANom);
    // The next sibling after ANoeudCourant (a child of ANoeud) named ANom; nil at the end.
    static void GetNext(TNoeudXml& ANoeudCourant, TNoeudXml ANoeud, const QString& ANom);
    // Children of ANoeud named ANom; every child, text nodes included, for an empty ANom.
    static uint32_t GetNbrNoeuds(TNoeudXml ANoeud, const QString& ANom);
    static bool Existe(TNoeudXml ANoeud, const QString& ANom);
    // The child exists and its text is not empty.
    static bool ExisteContenu(TNoeudXml ANoeud, const QString& ANom);
    static TNoeudXml AjouterNoeud(TNoeudXml APere, const QString& ANom);
    static TNoeudXml CreerNoeudTexte(TNoeudXml APere, const QString& ANom, const QString& ATexte);
    static TNoeudXml CreerNoeudCDATA(TNoeudXml APere, const QString& ANom, const QString& ATexte);
    // Sets the attribute on the child ANom; False, nothing done, when it is not found.
    static bool AjouterAttribut(TNoeudXml APere, const QString& ANom, const QString& ANomAttribut,
                                const QString& AAttribut);
    static bool AjouterAttribut(TNoeudXml APere, const QString& ANom, const QString& ANomAttribut,
                                int64_t AAttribut) {
        return AjouterAttribut(APere, ANom, ANomAttribut, QString::number(AAttribut));
    }
    static bool GetNoeud(TNoeudXml& ANoeud, TNoeudXml APere, const QString& ANom);
    // The text of the child, line breaks as CR LF; empty and False when not found.
    static bool GetNoeudTexte(QString& ATexte, TNoeudXml ANoeud, const QString& ANom);
    // The attribute's text, empty when absent; True whenever the element is found.
    static bool GetAttribut(QString& AAttribut, TNoeudXml APere, const QString& ANom,
                            const QString& ANomAttribut);
    // The attribute as an unsigned (signed) decimal: 0 when absent or unreadable; the
    // answer is GetAttribut's.
    static bool GetCardinalAttribut(uint32_t& AAttribut, TNoeudXml APere, const QString& ANom,
                                    const QString& ANomAttribut);
    static bool GetIntegerAttribut(int32_t& AAttribut, TNoeudXml APere, const QString& ANom,
                                   const QString& ANomAttribut);
    // A name: deletes the first child of that name, if any; none: removes ANoeud from its
    // parent. What is removed is freed.
    static void DetruireNoeud(TNoeudXml ANoeud, const QString& ANom);
    // At least one child node of any kind.
    static bool ExisteNoeudsEnfants(TNoeudXml ANoeud);

protected:
    static TNoeudXml Trouver(TNoeudXml ANoeud, const QString& ANom);
};

class TXmlUtilitaireProduit : public TXmlUtilitaire {
public:
    // "G" when AGenre is 0 or more, "L" when ALibelle is not empty.
    static TNoeudXml CreerNoeud(TNoeudXml ANoeud, const QString& ANom, int32_t AGenre,
                                const QString& ALibelle);
    static TNoeudXml CreerDonnees(TNoeudXml ANoeud, const QString& ANom, const QString& ADonnees);
    // The typed value element: "T" the kind's ordinal, one text child holding AValeur.
    static TNoeudXml CreerVariable(TNoeudXml APere, const QString& ANom, TypeHttpVariable AType,
                                   const QString& AValeur);
    static TNoeudXml CreerBoolean(TNoeudXml APere, const QString& ANom, bool AValeur);
    static TNoeudXml CreerString(TNoeudXml APere, const QString& ANom, const QString& AValeur);
    static TNoeudXml CreerCardinal(TNoeudXml APere, const QString& ANom, uint32_t AValeur);
    static TNoeudXml CreerInteger(TNoeudXml APere, const QString& ANom, int32_t AValeur);
    static TNoeudXml CreerColor(TNoeudXml APere, const QString& ANom, TColor AValeur);
    static TNoeudXml CreerDomaine(TNoeudXml APere, const QString& ANom, const TypeDomaine& AValeur);
    static TNoeudXml CreerEnsembleCardinal(TNoeudXml APere, const QString& ANom,
                                           const TypeEnsembleCardinal& AValeur);
    static TNoeudXml CreerDouble(TNoeudXml APere, const QString& ANom, double AValeur);
    static TNoeudXml CreerHtml(TNoeudXml APere, const QString& ANom, const QString& AValeur);
    static TNoeudXml CreerEnsemble(TNoeudXml APere, const QString& ANom, const TypeEnsembleHttp& AValeur,
                                   int32_t ANombre);
    static TNoeudXml CreerUrl(TNoeudXml APere, const QString& ANom, const QString& ALibelle,
                              const QString& AUrl);
    // The set AValeur, of the set type ATypeInfo describes, as the number its storage reads.
    static TNoeudXml CreerSetOf(TNoeudXml APere, const QString& ANom, const void* AValeur,
                                const TypeDesc* ATypeInfo);
    template <class E>
    static TNoeudXml CreerSetOf(TNoeudXml APere, const QString& ANom, const E& AValeur) {
        return CreerSetOf(APere, ANom, &AValeur, TypeInfo<E>());
    }
    // Nothing written for a date of 0 or less: APere itself comes back.
    static TNoeudXml CreerDateTime(TNoeudXml APere, const QString& ANom, TDateTime AValeur, bool AAvecHeure);

    static bool SetDonnees(TNoeudXml ANoeud, const QString& ANom, const QString& ADonnees);
    // AActif False: "A" set to "1" on the child, True when found; True: nothing, False.
    static bool SetActif(TNoeudXml ANoeud, const QString& ANom, bool AActif);
    // "A" set to the set's number (as CreerSetOf writes it) on the child, unless that is
    // "0" (the empty set): then nothing is written. True when the child is found.
    static bool SetActif(TNoeudXml ANoeud, const QString& ANom, const void* AValeur,
                         const TypeDesc* ATypeInfo);
    template <class E>
    static bool SetActif(TNoeudXml ANoeud, const QString& ANom, const E& AValeur) {
        return SetActif(ANoeud, ANom, &AValeur, TypeInfo<E>());
    }
    static bool SetChiffrement(TNoeudXml ANoeud, const QString& ANom, TypeHttpChiffrement AGenreChiffrement);
    // Replaces the value text of an existing typed value element of kind AType; False,
    // nothing written, when the element is missing or of another kind.
    static bool SetVariable(TNoeudXml ANoeud, const QString& ANom, TypeHttpVariable AType,
                            const QString& AValeur);
    static bool SetString(TNoeudXml ANoeud, const QString& ANom, const QString& AValeur) {
        return SetVariable(ANoeud, ANom, TypeHttpVariable::TypeHttpString, AValeur);
    }

    static bool GetGenre(uint32_t& AGenre, TNoeudXml ANoeud, const QString& ANom) {
        return GetCardinalAttribut(AGenre, ANoeud, ANom, QStringLiteral("G"));
    }
    static bool GetLibelle(QString& ALibelle, TNoeudXml ANoeud, const QString& ANom) {
        return GetAttribut(ALibelle, ANoeud, ANom, QStringLiteral("L"));
    }
    // "T" as a Cardinal, its low 8 bits.
    static bool GetType(TypeHttpVariable& AType, TNoeudXml ANoeud, const QString& ANom);
    // True whenever the element exists; the text (line breaks as CR LF) only when its kind
    // is AType, else empty.
    static bool GetValeur(QString& AValeur, TypeHttpVariable AType, TNoeudXml ANoeud, const QString& ANom);
    static bool GetBoolean(bool& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetCardinal(uint32_t& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetInteger(int32_t& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetDouble(double& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetString(QString& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetDateTime(TDateTime& AValeur, TNoeudXml ANoeud, const QString& ANom, bool AAvecHeure);
    // These three leave AValeur unchanged for a missing element.
    static bool GetDomaine(TypeDomaine& AValeur, TNoeudXml ANoeud, const QString& ANom);
    static bool GetEnsemble(TypeEnsembleHttp& AValeur, TNoeudXml ANoeud, const QString& ANom,
                            int32_t ANombre);
    // False also for an unreadable item.
    static bool GetEnsembleCardinal(TypeEnsembleCardinal& AValeur, TNoeudXml ANoeud, const QString& ANom);

    // "G" of the child as a value of E, whose last value is ADernier: ordinal 0 and False
    // when the element is missing or the number is out of range; a "G" absent or not a
    // number reads as ordinal 0 with True.
    template <class E>
    static bool GetGenreEnum(E& AGenre, TNoeudXml ANoeud, const QString& ANom, E ADernier) {
        AGenre = E(0);
        uint32_t g = 0;
        if (!GetCardinalAttribut(g, ANoeud, ANom, QStringLiteral("G"))) return false;
        if (g > uint32_t(ADernier)) return false;
        AGenre = E(g);
        return true;
    }
};

class TXmlUtilitaireOv : public TXmlUtilitaireProduit {
public:
    static bool GetGenreEspace(TypeHttpEspace& AGenreEspace, TNoeudXml ANoeud, const QString& ANom) {
        return GetGenreEnum(AGenreEspace, ANoeud, ANom, TypeHttpEspace::HttpMobile_Appariteur);
    }
};

}  // namespace orv
