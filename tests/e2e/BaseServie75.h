// A base of 7.5 made from the demo's file, for the end-to-end suites that open bases of
// that version: the header and parameters of 7.5, then the table sections a scenario gives
// in the forms of that version (records it builds with the old dispositions).
#pragma once

#include <QFile>
#include <utility>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "netforms/DispositionsAnciennes.h"
#include "peers/demo/PlanningDemo.h"
#include "support/FormesAnciennesNet.h"

namespace orv::test {

// One table's section: its last ident, its count, then its records.
inline QByteArray TableServie75(uint32_t ADernierIdent, const std::vector<QByteArray>& ARecords) {
    TEcrivainFormesAnciennes e;
    e.Cardinal(ADernierIdent).Cardinal(uint32_t(ARecords.size()));
    QByteArray o = e.Octets();
    for (const QByteArray& r : ARecords) o += r;
    return o;
}

// The parameter content of a 7.5 base: its version, the day's places and hours, then
// each block in the form that version wrote, the time block's values from ATemps and
// the others' empty or zero.
inline QByteArray ParametresServis75(const TParametresTemps& ATemps) {
    TBinaryFormatter f(TEncoding::ANSI(), true);
    const auto chaine = [&](const char16_t* ATexte) { f.WriteString(QString::fromUtf16(ATexte)); };
    const auto canari = [&] { f.WriteLongWord(0xFFEFCDABu); };
    const auto frequence = [&] { EcrireFrequenceAncienne(f); };
    for (uint16_t mot : {7, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) f.WriteWord(mot);
    f.WriteLongWord(uint32_t(ATemps.PlacesParJour()));
    f.WriteLongWord(uint32_t(ATemps.HeuresParJour()));
    chaine(u"TPS");
    f.WriteDouble(ATemps.PremiereDate());
    f.WriteInt64(ATemps.DomaineVerrouillage().Image());
    f.WriteBoolean(ATemps.ClotureAutomatique());
    f.WriteLongWord(TJourOV::EnsembleJoursOVEnCardinal(ATemps.JoursOuvres()->Valeur()));
    f.WriteDouble(ATemps.DateMajSMS());
    EcrireDemiPensionAncienne(f);
    EcrireLibellesHeureAnciens(f, ATemps.PlacesParJour(), DispositionLibelleHeureAvant8());
    EcrireSitesAnciens(f);
    chaine(u"STPR");
    const QByteArray statut = EncoderDisposition(DispositionStatutProfesseurAvant8(), {});
    f.WriteBuffer(statut.constData(), int32_t(statut.size()));
    EcrireConfigurationEtTachesAnciennes(f);
    for (int i = 0; i < 3; ++i) chaine(u"");  // the one export, then the one import
    frequence();
    chaine(u"");
    frequence();
    f.WriteBoolean(false);  // automatic saves
    chaine(u"");
    f.WriteLongWord(0);
    f.WriteDouble(0);
    chaine(u"");  // the SQL export
    frequence();
    f.WriteShortInt(0);
    chaine(u"");
    canari();
    const QByteArray obsolete(20, '\0');
    f.WriteBuffer(obsolete.constData(), int32_t(obsolete.size()));
    canari();
    EcrireEtablissementAncien(f);
    EcrireFinParametresAnciens(f);
    return f.GetStream()->Memoire()->Donnees();
}

// The demo's file at AChemin remade as a base of 7.5 (format of major version 7, strings
// in Windows-1252): its header, the parameters of that version, then ASections, each a
// table's tag and content (TableServie75); empty when the file cannot be read.
inline QByteArray BaseServie75(const QString& AChemin,
                               const std::vector<std::pair<QString, QByteArray>>& ASections) {
    QByteArray o;
    {
        QFile f(AChemin);
        if (!f.open(QIODevice::ReadOnly)) return {};
        o = f.read(276 + 44);
    }
    const auto ecrire32 = [&](qsizetype APosition, uint32_t AValeur) {
        for (int i = 0; i < 4; ++i) o[APosition + i] = char(AValeur >> (8 * i));
    };
    o[0] = char(0x0E);  // the signature of major version 7
    o[1] = char(0x0D);
    const uint32_t version[4] = {7, 5, 0, 0};
    for (int i = 0; i < 4; ++i) ecrire32(260 + 4 * i, version[i]);
    TBinaryFormatter f(TEncoding::ANSI(), true);
    {
        TBaseDemoLue demo = LireBaseDemo(AChemin);
        const QByteArray parametres = ParametresServis75(*demo.Base->ObjetRequis<TParametresTemps>());
        f.WriteString(u"PARAM"_qs);
        f.WriteInteger(int32_t(parametres.size()));
        f.WriteBuffer(parametres.constData(), int32_t(parametres.size()));
    }
    ecrire32(276, uint32_t(ASections.size()));
    for (const auto& [nom, contenu] : ASections) {
        f.WriteString(u"DATA"_qs);
        f.WriteString(nom);
        f.WriteString(u"TNet"_qs + nom);
        f.WriteInteger(int32_t(contenu.size()));
        f.WriteBuffer(contenu.constData(), int32_t(contenu.size()));
    }
    return o + f.GetStream()->Memoire()->Donnees();
}

}  // namespace orv::test
