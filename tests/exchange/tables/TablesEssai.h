// Running a table's import over a few text lines and its export into a text, on an empty
// served base whose registry holds the server's services.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <functional>
#include <memory>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "platform/CodePage.h"

namespace orv::test {

// AImport over ALignes: the first names the field of each ';'-separated column, the others
// are the data. Answers the lines accepted.
inline int ImporterLignes(TImport& AImport, const QStringList& ALignes, bool ASimulation = false,
                          const TypeHandlerImportExport& AHandler = {}) {
    const QStringList champs = ALignes.first().split(u';');
    QByteArray octets = TEncoding::UTF8()->GetPreamble();
    for (qsizetype i = 1; i < ALignes.size(); ++i) octets += (ALignes[i] + u"\r\n"_qs).toUtf8();
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', 0, &options, TEncoding::UTF8());
    std::unique_ptr<TCorrespondanceImport> correspondance;
    source.InitialiserCorrespondance(correspondance);
    if (!correspondance) return 0;
    for (qsizetype i = 0; i < champs.size(); ++i)
        correspondance->Associer(QString::number(i + 1),
                                 AImport.GetChampParPath(AImport.GetPathChampParNomRef(champs[i])));
    AImport.SetEnSimulation(ASimulation);
    return AImport.LancerImport(source, *correspondance, AHandler);
}

// The table's automatic export of the paths AChemins, in UTF-8 with ';' and a header, with
// that list option; AReglages, when given, then sets the view's choice and the target's
// options further.
inline QString ExporterTable(
    TBaseXiOV& ABase, TypeExportAsciiAutomatique AType, const QStringList& AChemins,
    TypeFormatExportListe AListe = tfelEnListe,
    const std::function<void(TViewImportExportTable&, TOptionsFormatExportOV&)>& AReglages = {}) {
    TViewExportBaseOV vue(true, &ABase);
    EXPECT_TRUE(vue.SetTableActivePourExportAutomatique(AType));
    for (const QString& c : AChemins) {
        EXPECT_GE(vue.ViewTable()->GetPositionChampParNom(c), 0) << c.toStdString();
        vue.ViewTable()->SetExportChampParNom(c);
    }
    TViewExportCibleOV cible;
    cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
    cible.OptionsFormat().FOptionListe = AListe;
    if (AReglages) AReglages(*vue.ViewTable(), cible.OptionsFormat());
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        std::unique_ptr<TCibleExport> c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
        std::unique_ptr<TCorrespondanceExport> correspondance = vue.CreerCorrespondanceExport();
        static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    }
    return TEncoding::UTF8()->GetString(octets.mid(3));
}

#ifdef ORV_GOLDENS_TABLES
// ATexte against the tables' reference file ANom; ORV_GOLDENS=ecrire writes it instead.
inline ::testing::AssertionResult ConformeAuGoldenTable(const QString& ATexte, const QString& ANom) {
    QFile golden(QStringLiteral(ORV_GOLDENS_TABLES "/") + ANom);
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        if (!golden.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "cannot write";
        golden.write(ATexte.toUtf8());
        return ::testing::AssertionSuccess();
    }
    if (!golden.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
               << ANom.toStdString() << " missing; ORV_GOLDENS=ecrire writes it";
    const QString attendu = QString::fromUtf8(golden.readAll());
    if (attendu == ATexte) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ANom.toStdString() << " differs:\n" << ATexte.toStdString();
}
#endif

}  // namespace orv::test
