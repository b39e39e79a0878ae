// Bases of 7.5, 8.5 and 9.5 made from the demo's file, for the end-to-end suites that open bases
// of those versions: the header and parameters of the version, then the table sections a
// scenario gives in the forms of that version (records it builds with the old dispositions,
// or a table of today's form taken from a file the current program wrote).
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

// The parameter content of a base of AVersion (7.5, 8.5 or 9.5): its version, before 8.0 the
// day's places and hours, then each block in the form that version wrote, the time
// block's values from ATemps and the others' empty or zero.
inline QByteArray ParametresServisAnciens(const TParametresTemps& ATemps, const TypeVersion& AVersion) {
    const bool avant8 = AVersion < TypeVersion{8, 0, 0}, avant9 = AVersion < TypeVersion{9, 0, 0};
    TBinaryFormatter f(avant8 ? TEncoding::ANSI() : TEncoding::UTF8(), true);
    const auto chaine = [&](const char16_t* ATexte) { f.WriteString(QString::fromUtf16(ATexte)); };
    const auto canari = [&] { f.WriteLongWord(0xFFEFCDABu); };
    const auto frequence = [&] { EcrireFrequenceAncienne(f); };
    for (int i = 0; i < 12; ++i) f.WriteWord(i < AVersion.Numeros.size() ? AVersion.Numeros[i] : 0);
    if (avant8) {
        f.WriteLongWord(uint32_t(ATemps.PlacesParJour()));
        f.WriteLongWord(uint32_t(ATemps.HeuresParJour()));
    }
    chaine(u"TPS");
    f.WriteDouble(ATemps.PremiereDate());
    f.WriteInt64(ATemps.DomaineVerrouillage().Image());
    f.WriteBoolean(ATemps.ClotureAutomatique());
    f.WriteLongWord(TJourOV::EnsembleJoursOVEnCardinal(ATemps.JoursOuvres()->Valeur()));
    f.WriteDouble(ATemps.DateMajSMS());
    if (!avant8) {
        f.WriteLongWord(uint32_t(ATemps.PlacesParJour()));
        f.WriteLongWord(uint32_t(ATemps.HeuresParJour()));
    }
    EcrireDemiPensionAncienne(f);
    EcrireLibellesHeureAnciens(f, ATemps.PlacesParJour(),
                               avant8 ? DispositionLibelleHeureAvant8() : DispositionLibelleHeureAvant10());
    EcrireSitesAnciens(f);
    chaine(u"STPR");
    if (avant8) {
        const QByteArray statut = EncoderDisposition(DispositionStatutProfesseurAvant8(), {});
        f.WriteBuffer(statut.constData(), int32_t(statut.size()));
    } else {
        for (int i = 0; i < 8; ++i) f.WriteLongInt(0);
    }
    EcrireConfigurationEtTachesAnciennes(f);
    if (avant8) {
        for (int i = 0; i < 3; ++i) chaine(u"");  // the one export, then the one import
        frequence();
        chaine(u"");
        frequence();
    } else {
        // The named exports and imports (one of each less before 9.0), then the eight
        // calendar exports.
        for (int i = 0; i < (avant9 ? 11 : 12); ++i) {
            for (int k = 0; k < 4; ++k) chaine(u"");
            frequence();
        }
        for (int i = 0; i < (avant9 ? 12 : 13); ++i) {
            chaine(u"");
            chaine(u"");
            frequence();
        }
        for (int i = 0; i < 8; ++i) {
            for (int k = 0; k < 3; ++k) chaine(u"");
            frequence();
            f.WriteBoolean(false);
            f.WriteBoolean(false);
        }
    }
    f.WriteBoolean(false);  // automatic saves
    chaine(u"");
    f.WriteLongWord(0);
    f.WriteDouble(0);
    chaine(u"");  // the SQL export
    frequence();
    f.WriteShortInt(0);
    chaine(u"");
    canari();
    if (avant9) {
        const QByteArray obsolete(20, '\0');
        f.WriteBuffer(obsolete.constData(), int32_t(obsolete.size()));
        canari();
    }
    EcrireEtablissementAncien(f);
    if (!avant9) {
        chaine(u"ModifTraduction");  // no replacement, no translation
        f.WriteBoolean(false);
        f.WriteLongInt(0);
    }
    EcrireFinParametresAnciens(f);
    return f.GetStream()->Memoire()->Donnees();
}

// The demo's file at AChemin remade as a base of AVersion: its header, the parameters of
// that version, then ASections, each a table's tag and content (TableServie75). Before 8.0
// the format of major version 7 (strings in Windows-1252), else today's. Empty when the
// file cannot be read.
inline QByteArray BaseServieAncienne(const QString& AChemin, const TypeVersion& AVersion,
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
    const bool avant8 = AVersion < TypeVersion{8, 0, 0};
    if (avant8) {
        o[0] = char(0x0E);  // the signature of major version 7
        o[1] = char(0x0D);
    }
    for (int i = 0; i < 4; ++i) ecrire32(260 + 4 * i, i < AVersion.Numeros.size() ? AVersion.Numeros[i] : 0);
    TBinaryFormatter f(avant8 ? TEncoding::ANSI() : TEncoding::UTF8(), true);
    {
        TBaseDemoLue demo = LireBaseDemo(AChemin);
        const QByteArray parametres =
            ParametresServisAnciens(*demo.Base->ObjetRequis<TParametresTemps>(), AVersion);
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

inline QByteArray BaseServie75(const QString& AChemin,
                               const std::vector<std::pair<QString, QByteArray>>& ASections) {
    return BaseServieAncienne(AChemin, TypeVersion{7, 5, 0, 0}, ASections);
}

// The content of the table tagged ANom in AImage, a base file of today's format (empty
// when it holds no such table).
inline QByteArray SectionBaseServie(const QByteArray& AImage, const QString& ANom) {
    const auto lire32 = [&](qsizetype APosition) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(AImage[APosition + i])) << (8 * i);
        return v;
    };
    const uint32_t sections = lire32(276);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AImage.mid(276 + 44));
    QString marque, nom, classe;
    int32_t taille = 0;
    f.ReadString(marque);
    f.ReadInteger(taille);
    f.GetStream()->Seek(taille, TSeekOrigin::soCurrent);  // the parameters
    for (uint32_t i = 0; i < sections; ++i) {
        f.ReadString(marque);
        f.ReadString(nom);
        f.ReadString(classe);
        f.ReadInteger(taille);
        if (marque != u"DATA"_qs || taille < 0) return {};
        QByteArray contenu(taille, '\0');
        f.ReadBuffer(contenu.data(), taille);
        if (nom == ANom) return contenu;
    }
    return {};
}

}  // namespace orv::test
