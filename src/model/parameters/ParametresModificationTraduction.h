// The user's own wording of labels: translated labels by label code, and whether they
// replace the standard ones. Every change publishes "TRADUCTION" so that open screens
// reword themselves.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

#include "model/parameters/ParametresBaseOV.h"

namespace orv {

inline const QString cTagAvecRemplacement = QStringLiteral("AVECREMPLA");
inline const QString cTagTraduction = QStringLiteral("TRADUCTION");

// Translated label by label code (exact code).
using TypeTraductions = QMap<QString, QString>;

class TParametresModificationTraduction : public TParametresBaseOV {
    ORV_CLASSE(TParametresModificationTraduction, TParametresBaseOV)
public:
    enum : uint32_t { cCmdAvecRemplacement = 0, cCmdTraduction = 1, cCmdTraductionsGroupees = 2 };
    using TypePaires = std::array<std::pair<QString, QString>, 8>;  // code, translation

    void InitialiserValeurs() override;
    // 0: one Boolean; 1: "AClef" and "ATraduction"; 2: the 17 texts of a grouped change.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_MODIFTRADUC", one row: AVECREMPLACEMENT, then one column per label
    // code, named by the code in capitals. A code that is not made of A-Z, 0-9 and "_"
    // once in capitals, or that repeats a column's name, gets no column: see
    // CodesSansColonneSQL.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;
    // The label codes the SQL table leaves out, for the export to report.
    QStringList CodesSansColonneSQL() const;

    bool AvecRemplacement() const { return FAvecRemplacement; }
    const TypeTraductions& Traductions() const { return FTraductions; }
    // Empty when the code has no translation.
    QString GetTraductions(const QString& AClef) const { return FTraductions.value(AClef); }

    void SetAvecRemplacement(bool AValeur);
    // Sets (or with an empty translation removes) the code's translation, recording
    // command 1 on a change; publishes "TRADUCTION" in every case.
    void SetTraductions(const QString& AClef, const QString& ATraduction);
    // Applies the pairs in order up to the first code equal (case ignored) to
    // AChaineNonUtilisee, then records command 2 with all 17 texts.
    void SetTraductionsGroupees(const QString& AChaineNonUtilisee, const TypePaires& APaires);

private:
    // Answers whether the dictionary changed; records nothing.
    bool AppliquerTraduction(const QString& AClef, const QString& ATraduction);
    // Column name by label code, in the dictionary's order.
    QList<std::pair<QString, QString>> Colonnes(QStringList* ALaissesDeCote = nullptr) const;

    bool FAvecRemplacement = true;
    TypeTraductions FTraductions;
};

}  // namespace orv
