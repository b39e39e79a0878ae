/*
 * Turns a skin file into a TContenuSkin: pictures, and elements with their state rectangles,
 * margins, font, colours and fill. Charger registers the file's bytes as a Qt resource under a
 * root of its own, then hands Decoder the description and a function that opens pictures below
 * that root. Decoder checks the header, then builds each element in turn, and stops at the first
 * fault with a message in AErreur. The result is put together in a local object and moved to the
 * caller at the end, so a refused file leaves AContenu as it was.
 */
#include "ui/kit/skin/FichierSkin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <functional>
#include <map>

#include "foundation/runtime/Chemins.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// The four numbers are x, y, width and height. A value that is not an array reads as an empty one
// and fails the size test; an empty or negative size is refused too, so a state kept in an element
// has an area.
bool LireRect(const QJsonValue& v, QRect& r) {
    const QJsonArray a = v.toArray();
    if (a.size() != 4) return false;
    for (const auto& n : a)
        if (!n.isDouble()) return false;
    r = QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
    return r.width() > 0 && r.height() > 0;
}

// Takes what QColor parses, such as "#RRGGBB" or a colour name, and swaps the byte order:
// "#FF8000" becomes the TColor 0x0080FF. A value that is not a string reads as empty text, which
// is no valid colour, and c stays unset.
bool LireCouleur(const QJsonValue& v, TColor& c) {
    const QColor q(v.toString());
    if (!q.isValid()) return false;
    c = DeQColor(q);
    return true;
}

}  // namespace

bool TFichierSkin::Decoder(const QByteArray& AJson, const std::function<QImage(const QString&)>& AImage,
                           TContenuSkin& AContenu, QString& AErreur) {
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(AJson, &e);
    if (!doc.isObject()) {
        AErreur = QStringLiteral("skin.json: ") + e.errorString();
        return false;
    }
    const QJsonObject racine = doc.object();
    // Absent fields read as empty text and 0, so a description without its header fails here as
    // well.
    if (racine.value(u"format").toString() != Format || racine.value(u"version").toInt() != Version) {
        AErreur = QStringLiteral("skin.json: not an orv-skin file of version 1");
        return false;
    }
    TContenuSkin contenu;
    contenu.JeuReference = racine.value(u"jeuReference").toInt(4);
    // Picture name to index in contenu.Images. Elements that share a picture load it once, and an
    // index stays good when the list grows, where a reference might not.
    QMap<QString, int> images;
    for (const QJsonValue& v : racine.value(u"elements").toArray()) {
        const QJsonObject o = v.toObject();
        TElementSkin el;
        el.Nom = o.value(u"nom").toString();
        el.Image = o.value(u"image").toString();
        if (el.Nom.isEmpty() || el.Image.isEmpty()) {
            AErreur = QStringLiteral("skin.json: an element without name or picture");
            return false;
        }
        if (!images.contains(el.Image)) {
            const QImage image = AImage(el.Image + QStringLiteral(".png"));
            if (image.isNull()) {
                AErreur = QStringLiteral("skin: picture %1 missing").arg(el.Image);
                return false;
            }
            images.insert(el.Image, int(contenu.Images.size()));
            // The alpha channel goes here: pixels are kept as opaque 32-bit RGB, and the element
            // carries a transparent colour beside them.
            contenu.Images.append({el.Image, image.convertToFormat(QImage::Format_RGB32)});
        }
        const QRect cadre = contenu.Images[images.value(el.Image)].Image.rect();
        const QJsonObject etats = o.value(u"etats").toObject();
        for (auto it = etats.begin(); it != etats.end(); ++it) {
            QRect r;
            // The whole rectangle has to lie inside the picture. In one 20 wide and 10 high, [15,
            // 0, 5, 10] covers columns 15 to 19 and passes; [16, 0, 5, 10] would need column 20
            // and refuses the file.
            if (!LireRect(it.value(), r) || !cadre.contains(r)) {
                AErreur = QStringLiteral("skin: state %1 of %2 leaves its picture").arg(it.key(), el.Nom);
                return false;
            }
            el.Etats.insert(it.key(), r);
        }
        const QJsonArray m = o.value(u"marges").toArray();
        // Margins are optional: an array of another length is passed over and leaves them at zero,
        // without an error.
        if (m.size() == 4) el.Marges = QMargins(m[0].toInt(), m[1].toInt(), m[2].toInt(), m[3].toInt());
        // An absent key keeps the default of TElementSkin, while a key that is present but
        // unreadable refuses the file.
        if (o.contains(u"transparent") && !LireCouleur(o.value(u"transparent"), el.CouleurTransparente)) {
            AErreur = QStringLiteral("skin: transparent colour of %1").arg(el.Nom);
            return false;
        }
        const QJsonObject police = o.value(u"police").toObject();
        // The current value serves as the fallback, so a font without name or size keeps the
        // defaults set in TElementSkin.
        el.Police = police.value(u"nom").toString(el.Police);
        el.TaillePolice = police.value(u"taille").toInt(el.TaillePolice);
        el.Gras = police.value(u"gras").toBool();
        const QJsonObject textes = o.value(u"couleursTexte").toObject();
        for (auto it = textes.begin(); it != textes.end(); ++it) {
            TColor c;
            if (!LireCouleur(it.value(), c)) {
                AErreur = QStringLiteral("skin: text colour of %1").arg(el.Nom);
                return false;
            }
            el.CouleursTexte.insert(it.key(), c);
        }
        // No fill given means stretching; a word other than the three known ones is an error.
        const QString remplissage = o.value(u"remplissage").toString(QStringLiteral("etirer"));
        if (remplissage == u"etirer")
            el.Remplissage = TypeRemplissageSkin::Etirer;
        else if (remplissage == u"paver")
            el.Remplissage = TypeRemplissageSkin::Paver;
        else if (remplissage == u"neuf")
            el.Remplissage = TypeRemplissageSkin::NeufParties;
        else {
            AErreur = QStringLiteral("skin: fill %1 of %2").arg(remplissage, el.Nom);
            return false;
        }
        contenu.Elements.append(el);
    }
    AContenu = std::move(contenu);
    return true;
}

bool TFichierSkin::Charger(const QString& AChemin, TContenuSkin& AContenu, QString& AErreur) {
    if (AChemin.isEmpty() || !TFile::Exists(AChemin)) {
        AErreur = QStringLiteral("no skin file");
        return false;
    }
    // Each file under a root of its own, registered once for the process from its bytes,
    // which the registration reads in place for as long as the process runs.
    struct TRacine {
        QString Racine;
        QByteArray Octets;
    };
    static std::map<QString, TRacine> racines;
    // The key of the map. A later call with the same key uses the bytes registered the first time,
    // so a change made on disk meanwhile is not seen before the process restarts.
    const QString chemin = TPath::Make({}, AChemin, true);
    auto r = racines.find(chemin);
    if (r == racines.end()) {
        // Entries are not removed, so the map's size gives a free root: "/skin" for the first
        // file, then "/skin1", "/skin2". Distinct roots keep the "skin.json" of one file from
        // hiding another's.
        TRacine nouvelle{
            QStringLiteral("/skin") + (racines.empty() ? QString() : QString::number(racines.size())), {}};
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(chemin), nouvelle.Octets,
                                                           erreur)) {
            AErreur = QStringLiteral("the skin file cannot be read: ") + platform::TexteErreurSysteme(erreur);
            return false;
        }
        if (!QResource::registerResource(reinterpret_cast<const uchar*>(nouvelle.Octets.constData()),
                                         nouvelle.Racine)) {
            AErreur = QStringLiteral("the skin file is not a resource file");
            return false;
        }
        // Moving the QByteArray hands over its buffer without copying it, so the address given to
        // registerResource stays valid inside the map. A failed read or registration returns
        // before this point and is tried afresh on the next call.
        r = racines.emplace(chemin, std::move(nouvelle)).first;
    }
    const QString racine = r->second.Racine;
    const QResource json(u':' + racine + QStringLiteral("/skin.json"));
    if (!json.isValid()) {
        AErreur = QStringLiteral("skin.json missing");
        return false;
    }
    // A picture that is not in the resource, or cannot be read, comes back null, which Decoder
    // reports by name.
    return Decoder(
        json.uncompressedData(), [&](const QString& nom) { return QImage(u':' + racine + u'/' + nom); },
        AContenu, AErreur);
}

}  // namespace orv
