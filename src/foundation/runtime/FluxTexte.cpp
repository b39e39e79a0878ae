/*
 * Reads and writes whole streams as text, and transforms text held in strings. The file and memory
 * streams share LireTout and EcrireTout; each gives the latter its own way of cutting the old
 * content. Entities meet in numeric form: DecoderEntites first has Remplacer turn names into
 * checked codes, then makes characters of them in one pass. The wrapping functions all end in
 * CouperLignes, which hands the parts between separators to CouperSansSeparateur.
 */
#include "foundation/runtime/FluxTexte.h"

#include <QSet>
#include <functional>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/Fichiers.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The whole stream as text; see TFichierTexte.
int64_t LireTout(QIODevice& AFlux, QString& AContenu, TEncoding* AEncodageParDefaut, TEncoding** AEffectif) {
    if (!AFlux.isOpen() || !AFlux.seek(0)) throw EReadError(RTLConsts_SReadError);
    const int64_t taille = AFlux.size();
    const QByteArray octets = AFlux.readAll();
    // A short read raises before AContenu is touched, so a truncated text is never answered as a
    // whole one.
    if (octets.size() != taille) throw EReadError(RTLConsts_SReadError);
    TEncoding* parDefaut = AEncodageParDefaut ? AEncodageParDefaut : TEncoding::ANSI();
    TEncoding* encodage = nullptr;
    const int lgMarque = DetecterEncodage(octets, encodage, parDefaut);
    AContenu = encodage->GetString(QByteArrayView(octets).sliced(lgMarque));
    // With AEffectif the encoding goes to the caller, even when it is the default. Without it, one
    // chosen by the mark is released here, while the default is left alone.
    if (AEffectif) {
        *AEffectif = encodage;
    } else if (encodage != parDefaut) {
        LibererEncodage(encodage);
    }
    return taille;
}

int64_t EcrireTout(QIODevice& AFlux, const std::function<bool()>& AVider, const QString& AContenu,
                   TEncoding* AEncodage) {
    if (!AFlux.isOpen() || !AVider() || !AFlux.seek(0)) throw EWriteError(RTLConsts_SWriteError);
    // The stream is already cut by now, so an empty text leaves 0 bytes, without a mark.
    if (AContenu.isEmpty()) return 0;
    QByteArray octets = AEncodage->GetPreamble();
    octets += AEncodage->GetBytes(AContenu);
    if (AFlux.write(octets) != octets.size()) throw EWriteError(RTLConsts_SWriteError);
    return octets.size();
}

int64_t LireToutEffectif(QIODevice& AFlux, QString& AContenu, TEncoding* AEncodageParDefaut,
                         TEncoding*& AEncodageEffectif) {
    // What the reference held is released first, unless it is the default being used.
    if (AEncodageEffectif != AEncodageParDefaut) LibererEncodage(AEncodageEffectif);
    // Cleared before reading: if LireTout raises, the caller holds null and not an encoding
    // already released.
    AEncodageEffectif = nullptr;
    return LireTout(AFlux, AContenu, AEncodageParDefaut, &AEncodageEffectif);
}

QString EntiteNumerique(uint32_t ACode) {
    return u"&#"_s + QString::number(ACode) + u';';
}

}  // namespace

TFichierTexte::TFichierTexte(const QString& ANomFichier, QIODevice::OpenMode AMode)
    : platform::FluxFichier(ANomFichier) {
    platform::EtatChemin etat;
    int erreur = 0;
    // Asked before Ouvrir, since opening for writing may itself create the file.
    const bool existait = platform::SystemeFichiers::Courant().Etat(ANomFichier, etat, erreur);
    if (!Ouvrir(AMode)) {
        // A missing file opened for reading is an open error; only a missing file opened for
        // writing is a creation error.
        if (existait || !(AMode & QIODevice::WriteOnly))
            throw EFOpenError(RTLConsts_SFOpenErrorEx, {ANomFichier, TexteErreur()});
        throw EFCreateError(RTLConsts_SFCreateErrorEx, {ANomFichier, TexteErreur()});
    }
}

int64_t TFichierTexte::LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut) {
    return LireTout(*this, AContenu, AEncodageParDefaut, nullptr);
}

int64_t TFichierTexte::LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut,
                                   TEncoding*& AEncodageEffectif) {
    return LireToutEffectif(*this, AContenu, AEncodageParDefaut, AEncodageEffectif);
}

int64_t TFichierTexte::EcrireContenu(const QString& AContenu, TEncoding* AEncodage) {
    // Unbuffered: every byte has reached the system once the write answers.
    return EcrireTout(
        *this, [this] { return Redimensionner(0); }, AContenu, AEncodage);
}

TFluxMemoireTexte::TFluxMemoireTexte() {
    open(QIODevice::ReadWrite);
}

int64_t TFluxMemoireTexte::LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut) {
    return LireTout(*this, AContenu, AEncodageParDefaut, nullptr);
}

int64_t TFluxMemoireTexte::LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut,
                                       TEncoding*& AEncodageEffectif) {
    return LireToutEffectif(*this, AContenu, AEncodageParDefaut, AEncodageEffectif);
}

int64_t TFluxMemoireTexte::EcrireContenu(const QString& AContenu, TEncoding* AEncodage) {
    return EcrireTout(
        *this,
        [this] {
            // The bytes go while the buffer stays open; the seek to 0 that EcrireTout makes next
            // resets the position.
            buffer().clear();
            return true;
        },
        AContenu, AEncodage);
}

TEntitesSgml::TEntitesSgml() {
    SetVal(34, u"&quot;"_s);
    SetVal(38, u"&amp;"_s);
    SetVal(60, u"&lt;"_s);
    SetVal(62, u"&gt;"_s);
}

TEntitesXml::TEntitesXml() {
    SetVal(39, u"&apos;"_s);
}

void TEntitesSgml::SetVal(uint32_t ACaractere, const QString& AValeur) {
    FDict[ACaractere] = AValeur;
    FRevDict.insert(AValeur, ACaractere);
}

QString TEntitesSgml::EntiteDuCaractere(char16_t ACaractere) const {
    auto it = FDict.find(ACaractere);
    return it != FDict.end() ? it->second : EntiteNumerique(ACaractere);
}

// Works on a copy, left to right. Each turn finds one entity, checks it, replaces or keeps it, and
// moves i past the result, so replaced text is not scanned again.
QString TEntitesSgml::Remplacer(const QString& AChaine, Sens ASens) const {
    QString r = AChaine;
    qsizetype i = 0;
    for (;;) {
        // Towards codes every "&" must begin an entity, so a bare one raises. Towards names only
        // "&#" is looked for, and named entities pass unchecked.
        const qsizetype amp = ASens == Sens::NomsVersCodes ? r.indexOf(u'&', i) : r.indexOf(u"&#", i);
        if (amp < 0) break;
        const qsizetype pv = r.indexOf(u';', amp + 1);
        // The position is counted from 1 in r, which already holds the replacements made so far.
        if (pv < 0) throw EConvertError(EntiteSgml_RS_EntiteNonTerminee_SD, {r, int(amp + 1)});
        if (r[amp + 1] == u'#') {
            const QString chiffres = r.mid(amp + 2, pv - amp - 2);
            int64_t code;
            // The upper bound is one UTF-16 unit, which lets DecoderEntites store the code in a
            // single char16_t.
            if (!TryStrToIntBits(chiffres, 32, code) || code < 0 || code > 65535)
                throw EConvertError(EntiteSgml_RS_EntiteHorsBorne_SSD, {chiffres, r, int(amp + 1)});
            auto nom = FDict.find(uint32_t(code));
            if (ASens == Sens::CodesVersNoms && nom != FDict.end()) {
                r.replace(amp, pv - amp + 1, nom->second);
                i = amp + nom->second.size();
            } else {
                i = pv + 1;
            }
            continue;
        }
        const QString entite = r.mid(amp, pv - amp + 1);
        auto code = FRevDict.constFind(entite);
        if (code == FRevDict.cend()) throw EConvertError(EntiteSgml_RS_EntiteInconnue_S, {entite});
        const QString numerique = EntiteNumerique(*code);
        r.replace(amp, pv - amp + 1, numerique);
        // For "&lt;b", amp is 0 and pv is 3; "&#60;" takes the place of 4 characters and i becomes
        // 5, the index of "b".
        i = amp + numerique.size();
    }
    return r;
}

QString TEntitesSgml::RemplacerNomsEntitesParCodes(const QString& AChaine) const {
    return Remplacer(AChaine, Sens::NomsVersCodes);
}

QString TEntitesSgml::RemplacerCodesEntitesParNoms(const QString& AChaine) const {
    return Remplacer(AChaine, Sens::CodesVersNoms);
}

QString EchapperCaracteresXml(const QString& AChaine, bool AAvecGuillemets) {
    QString r = AChaine;
    // The ampersand goes first: done later, it would turn the "&lt;" just written into "&amp;lt;".
    r.replace(u'&', u"&amp;"_s);
    r.replace(u'<', u"&lt;"_s);
    r.replace(u'>', u"&gt;"_s);
    if (AAvecGuillemets) r.replace(u'"', u"&quot;"_s);
    return r;
}

QString RemplacerCaracteresNonEncodables(const QString& AChaine, const TEncoding* AEncodage,
                                         const TEntitesSgml& AEntites) {
    QString r = AChaine;
    QSet<char16_t> remplaces;
    for (;;) {
        const QString allerRetour = ConvertirParEncodage(r, AEncodage);
        if (allerRetour == r) return r;
        // The first difference between the text and its round trip marks a character the encoding
        // does not carry. If "é" is lost in "aéb", i stops at 1 and the text becomes "a&#233;b"
        // with the standard sets; the next turn tests the new text.
        qsizetype i = 0;
        while (i < r.size() && i < allerRetour.size() && r[i] == allerRetour[i]) ++i;
        if (i >= r.size()) return r;  // only the round trip grew: nothing of ours to replace
        const char16_t c = r[i].unicode();
        // An encoding that cannot carry the entities themselves would loop for ever.
        if (remplaces.contains(c)) return r;
        remplaces.insert(c);
        r.replace(QChar(c), AEntites.EntiteDuCaractere(c));
    }
}

QString DecoderEntites(const QString& AChaine, const TEntitesSgml& AEntites, bool AConserverAscii) {
    // Raises on a malformed entity before anything is decoded, and leaves "&" only at the start of
    // numeric entities.
    const QString t = AEntites.RemplacerNomsEntitesParCodes(AChaine);
    QString r;
    r.reserve(t.size());
    bool conserve = false;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != u'&') {
            r += t[i++];
            continue;
        }
        // Every entity is numeric and checked by now.
        const qsizetype pv = t.indexOf(u';', i);
        int64_t code = 0;
        // Skips "&#" and stops before ";". The answer can be ignored, as Remplacer has already
        // accepted these digits.
        TryStrToIntBits(QStringView(t).mid(i + 2, pv - i - 2), 32, code);
        if (AConserverAscii && code < 128) {
            r += QStringView(t).mid(i, pv - i + 1);
            conserve = true;
        } else {
            r += QChar(char16_t(code));
        }
        i = pv + 1;
    }
    // Only kept entities still hold "&" here, because code 38 is itself below 128, so this pass
    // cannot mistake decoded text for an entity. Without AConserverAscii there is no second pass:
    // "&amp;lt;" gives "&lt;", decoded once.
    return conserve ? AEntites.RemplacerCodesEntitesParNoms(r) : r;
}

QString SautsDeLigneEnHtml(const QString& AChaine) {
    QString r = AChaine;
    // A lone CR or LF gets no "<br>"; NormaliserSautsDeLigne can make them CR LF beforehand.
    return r.replace(u"\r\n"_s, u"<br>\r\n"_s);
}

QString AjusterSautsDeLigne(const QString& AChaine, TTextLineBreakStyle AStyle) {
    const QString saut = AStyle == tlbsLF ? u"\n"_s : u"\r\n"_s;
    QString r;
    r.reserve(AChaine.size());
    for (qsizetype i = 0; i < AChaine.size(); ++i) {
        const QChar c = AChaine[i];
        if (c == u'\r') {
            // Steps over the LF of a CR LF pair, so that it gives one break and not two.
            if (i + 1 < AChaine.size() && AChaine[i + 1] == u'\n') ++i;
            r += saut;
        } else if (c == u'\n') {
            r += saut;
        } else {
            r += c;
        }
    }
    return r;
}

QString NormaliserSautsDeLigne(const QString& AChaine) {
    return AjusterSautsDeLigne(AChaine, tlbsCRLF);
}

namespace {

// Wraps a text that holds no separator.
void CouperSansSeparateur(QStringView t, const QString& ASeparateur, int ALargeur, QString& r) {
    while (t.size() > ALargeur) {
        const qsizetype blanc = t.first(ALargeur).lastIndexOf(u' ');
        // The blank stays at the end of its line. At width 5, "ab cd efgh" has its last blank at
        // 2, so lg is 3 and "ab " is cut, then "cd ", and "efgh" remains. A blank just after the
        // width is not seen and begins the next line.
        const qsizetype lg = blanc >= 0 ? blanc + 1 : ALargeur;
        r += t.first(lg);
        r += ASeparateur;
        t = t.sliced(lg);
    }
    r += t;
}

}  // namespace

QString CouperLignes(const QString& AChaine, const QString& ASeparateur, int ALargeur) {
    // With a width of 0 the cut would be empty and the wrapping loop would never advance.
    ALargeur = std::max(1, ALargeur);
    // Written as a loop: the text is cut at its separators first, each part then wrapped.
    QString r;
    QStringView t = AChaine;
    for (;;) {
        // A remainder that fits is added whole, even with separators inside it.
        if (t.size() <= ALargeur) {
            r += t;
            return r;
        }
        // An empty separator would be found at 0 and the text would never shorten, so it counts as
        // absent.
        const qsizetype sep = ASeparateur.isEmpty() ? -1 : t.indexOf(ASeparateur);
        if (sep < 0) {
            CouperSansSeparateur(t, ASeparateur, ALargeur, r);
            return r;
        }
        CouperSansSeparateur(t.first(sep), ASeparateur, ALargeur, r);
        r += ASeparateur;
        t = t.sliced(sep + ASeparateur.size());
    }
}

QString CouperLignesSelonStyle(const QString& AChaine, int ALargeur, TTextLineBreakStyle AStyle) {
    return CouperLignes(AChaine, AStyle == tlbsLF ? u"\n"_s : u"\r\n"_s, ALargeur);
}

QString CouperLignesStyleParDefaut(const QString& AChaine, int ALargeur) {
    return CouperLignesSelonStyle(AChaine, ALargeur, tlbsCRLF);
}

}  // namespace orv
