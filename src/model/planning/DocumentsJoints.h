// Documents attached to resources and their links to programme contents; the reports of
// imports and the runs of the automatic import; periods of date-times, the date formats
// of user texts and the comparison of imported texts.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiFichierExterne;
class TXiProgrammeContenu;
class TXiRessource;

ORV_RESOURCESTRING(TableOV_DocumentJoint_RS_NomInvalide, u"Nom de document joint invalide : \"%s\"");

// A file name that cannot name a file of its folder.
ORV_DECLARE_EXCEPTION(ENomDocumentJointInvalide, Exception);

// --- documents attached to resources ---

struct TypeDocumentJoint {
    uint32_t Ident = 0;
    uint32_t NumeroRessource = 0;       // mandatory
    uint32_t NumeroFichierExterne = 0;  // the stored file, mandatory
    QString PathOriginalSurClient;      // as the client sent it
};
ORV_RECORD(TypeDocumentJoint, ORV_CHAMP(Ident), ORV_CHAMP(NumeroRessource), ORV_CHAMP(NumeroFichierExterne),
           ORV_CHAMP(PathOriginalSurClient));
ORV_REFERENCES(TypeDocumentJoint, ORV_VERS(NumeroRessource, TXiRessource),
               ORV_VERS(NumeroFichierExterne, TXiFichierExterne));

class TXiDocumentJoint_Base : public TXiClientServeur<TypeDocumentJoint> {
    ORV_CLASSE(TXiDocumentJoint_Base, TXiClientServeur<TypeDocumentJoint>)
public:
    using TCleRessource = TCle<Champ<&TypeDocumentJoint::NumeroRessource>>;
    using TCleFichierExterne = TCle<Champ<&TypeDocumentJoint::NumeroFichierExterne>>;

    TXiDocumentJoint_Base(TXiFichierExterne* AFichiersExternes, TXiRessource* ARessources);

    // The documents of a resource, in ascending number.
    std::vector<uint32_t> GetDocumentsDeRessource(uint32_t ARessource);
    // The documents stored in an external file, in ascending number.
    std::vector<uint32_t> GetDocumentsDeFichier(uint32_t AFichierExterne);

    // The stored name of a document of resource ARessource, relative to the attached
    // documents' folder: the resource's Ident in decimal, "\", then the name. Raises
    // EExceptionArticleInexistant when ARessource is not a row, and
    // ENomDocumentJointInvalide when the name is not one plain part (empty, "." or "..",
    // a separator, a drive colon, a control character) or when the path would not stay
    // inside that folder.
    QString GetCheminRelatif(uint32_t ARessource, QStringView ANomFichier) const;

protected:
    TXiFichierExterne* FFichiersExternes;
    TXiRessource* FRessources;
    TIndexComparaison<TypeDocumentJoint, TCleRessource>* FCleRessource;
    TIndexComparaison<TypeDocumentJoint, TCleFichierExterne>* FCleFichierExterne;
};

class TXiDocumentJoint : public TXiDocumentJoint_Base {
    ORV_CLASSE(TXiDocumentJoint, TXiDocumentJoint_Base)
public:
    ~TXiDocumentJoint() override;
    using TXiDocumentJoint_Base::TXiDocumentJoint_Base;
};

// --- links of attached documents to programme contents ---

struct TypeRelationDocumentJoint {
    uint32_t Ident = 0;
    uint32_t NumeroProgrammeContenu = 0;  // mandatory
    uint32_t NumeroDocumentJoint = 0;     // mandatory
};
ORV_RECORD(TypeRelationDocumentJoint, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProgrammeContenu),
           ORV_CHAMP(NumeroDocumentJoint));
ORV_REFERENCES(TypeRelationDocumentJoint, ORV_VERS(NumeroProgrammeContenu, TXiProgrammeContenu),
               ORV_VERS(NumeroDocumentJoint, TXiDocumentJoint));

class TXiRelationDocumentJoint_Base : public TXiClientServeur<TypeRelationDocumentJoint> {
    ORV_CLASSE(TXiRelationDocumentJoint_Base, TXiClientServeur<TypeRelationDocumentJoint>)
public:
    using L = TypeRelationDocumentJoint;
    using TCleDocumentContenu = TCle<Champ<&L::NumeroDocumentJoint>, Champ<&L::NumeroProgrammeContenu>>;
    using TCleContenu = TCle<Champ<&L::NumeroProgrammeContenu>>;

    TXiRelationDocumentJoint_Base(TXiDocumentJoint* ADocuments, TXiProgrammeContenu* AContenus);

    // The links of a content, in ascending number.
    std::vector<uint32_t> GetRelationsDuContenu(uint32_t AContenu);
    // The links of a document, by content.
    std::vector<uint32_t> GetRelationsDuDocument(uint32_t ADocument);
    // Unique: a document is linked once to a content.
    TIndexComparaison<L, TCleDocumentContenu>* CleDocumentContenu() const { return FCleDocumentContenu; }
    TIndexComparaison<L, TCleContenu>* CleContenu() const { return FCleContenu; }

protected:
    TXiDocumentJoint* FDocuments;
    TXiProgrammeContenu* FContenus;
    TIndexComparaison<L, TCleDocumentContenu>* FCleDocumentContenu;
    TIndexComparaison<L, TCleContenu>* FCleContenu;
};

class TXiRelationDocumentJoint : public TXiRelationDocumentJoint_Base {
    ORV_CLASSE(TXiRelationDocumentJoint, TXiRelationDocumentJoint_Base)
public:
    ~TXiRelationDocumentJoint() override;
    using TXiRelationDocumentJoint_Base::TXiRelationDocumentJoint_Base;
};

// --- periods and dates ---

struct TypeIntervalDateTime {
    TDateTime DateDebut = 0;
    TDateTime DateFin = 0;

    TypeIntervalDateTime() = default;
    TypeIntervalDateTime(TDateTime ADateDebut, TDateTime ADateFin) { Initialiser(ADateDebut, ADateFin); }
    void Vider() { DateDebut = DateFin = 0; }
    void Initialiser(TDateTime ADateDebut, TDateTime ADateFin) {
        Vider();
        DateDebut = ADateDebut;
        DateFin = ADateFin;
    }
    friend bool operator==(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) {
        return a.DateDebut == b.DateDebut && a.DateFin == b.DateFin;
    }
    // By start alone: two periods starting together are neither before the other.
    friend bool operator<(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) {
        return a.DateDebut < b.DateDebut;
    }
};
ORV_RECORD(TypeIntervalDateTime, ORV_CHAMP(DateDebut), ORV_CHAMP(DateFin));

// The date patterns of user texts, for FormatDateTime.
class TUtilitaireDate {
public:
    // "dd/mm" with digits, "dd mmm" otherwise; the year adds "/yy" or " yy".
    static QString GetFormatDateCourt(bool AAvecChiffre, bool AAvecAnnee);
    // "dd mmmmm", the year adding " yyyy".
    static QString GetFormatDateLong(bool AAvecAnnee);
    // "yyyymmdd", the time adding "hhnn": texts that sort as the dates do.
    static QString GetFormatDatePourComparaison(bool AAvecHeure);
};

// True when the texts differ once trimmed of blanks and control characters at both ends,
// compared without regard to case or accents: whether an imported value changed.
bool TextesDifferents(QStringView A, QStringView B);

}  // namespace orv
