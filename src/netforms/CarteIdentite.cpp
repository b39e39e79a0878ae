/*
 * Turns a base's counts, dates and origin name into XML text, and reads such text back into the
 * same fields. For writing, the counts are gathered first, then sent through the formatter into
 * its memory stream, whose bytes are finally decoded as UTF-8. For reading, the first request
 * parses the whole stream into a flat node list, and a cursor then moves forward through it.
 * Writer and reader share one table of element names, and both go strictly by position, so a
 * change of order on one side must be made on the other.
 */
#include "netforms/CarteIdentite.h"

#include <libxml/xpath.h>

#include "foundation/runtime/Exception.h"
#include "foundation/settings/DocumentXml.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/Programmes.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// Works in a single pass, so the ampersand of an inserted entity is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Quotes stay as they are, which suits element text but would not suit an
// attribute value.
QString EchapperXml(const QString& ATexte) {
    QString r;
    r.reserve(ATexte.size());
    for (QChar c : ATexte) {
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else
            r += c;
    }
    return r;
}

}  // namespace

TFormateurXml::TFormateurXml(TStream* AFlux, bool APossedeFlux)
    : TCustomFormateurTexte(TEncoding::UTF8(), true, AFlux, APossedeFlux,
                            QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) {}

// The entries of FNoeuds point into this document, so freeing it releases them too; they must not
// be freed one by one.
TFormateurXml::~TFormateurXml() {
    if (FDocument) xmlFreeDoc(FDocument);
}

int32_t TFormateurXml::WriteString(const QString& v) {
    return EcrireTexte(EchapperXml(v));
}

// The name is written without escaping, so it must already be a valid XML element name.
int32_t TFormateurXml::WriteBeginBlock(const QString& ANom) {
    FOuverts.push_back(ANom);
    return EcrireTexte(u'<' + ANom + u'>');
}

int32_t TFormateurXml::WriteEndBlock() {
    // Must come before back() and pop_back(), which are undefined on an empty vector.
    if (FOuverts.empty()) throw Exception(LoadResString(FormateurXml_RS_BalisesDiscordantes));
    const QString nom = FOuverts.back();
    FOuverts.pop_back();
    return EcrireTexte(QStringLiteral("</") + nom + u'>');
}

// Runs on the first read and builds the node list that ReadBeginBlock and LireTexte walk. The flag
// is set before the work, so a failed parse is not tried again: later reads find an empty list.
void TFormateurXml::Analyser() {
    if (FAnalyse) return;
    FAnalyse = true;
    TStream* flux = GetStream();
    // Parsing covers the stream from its start, wherever earlier writing or reading left the
    // position.
    flux->SetPosition(0);
    const int64_t taille = flux->Size();
    // Tested before the buffer is allocated, so an oversized stream costs no memory.
    if (taille > cTailleMaximaleDocumentXml) throw Exception(LoadResString(FormateurXml_RS_XmlMalForme));
    QByteArray octets(qsizetype(taille), '\0');
    if (flux->Read(octets.data(), taille) != taille)
        throw Exception(LoadResString(FormateurXml_RS_XmlMalForme));
    FDocument = LireDocumentXml(octets);
    if (!FDocument) throw Exception(LoadResString(FormateurXml_RS_XmlMalForme));
    xmlXPathContextPtr contexte = xmlXPathNewContext(FDocument);
    // The union selects elements and text nodes together: <A><B>x</B></A> gives A, B, x. Closing
    // tags leave no entry, which is why ReadEndBlock has nothing to move past.
    xmlXPathObjectPtr selection =
        contexte ? xmlXPathEvalExpression(BAD_CAST "//*|//text()", contexte) : nullptr;
    if (selection && selection->nodesetval)
        for (int i = 0; i < selection->nodesetval->nodeNr; ++i)
            FNoeuds.push_back(selection->nodesetval->nodeTab[i]);
    // Frees the selection only; the nodes belong to the document and stay valid in FNoeuds.
    if (selection) xmlXPathFreeObject(selection);
    if (contexte) xmlXPathFreeContext(contexte);
}

// Matches exactly one node and never searches ahead, so a text left unread before the element
// makes the call fail. The cursor stays put when it raises.
int32_t TFormateurXml::ReadBeginBlock(const QString& ANom) {
    Analyser();
    const xmlNodePtr n = FCourant < FNoeuds.size() ? FNoeuds[FCourant] : nullptr;
    if (!n || n->type != XML_ELEMENT_NODE ||
        QString::fromUtf8(reinterpret_cast<const char*>(n->name)) != ANom)
        throw Exception(LoadResString(FormateurXml_RS_NoeudInattendu));
    ++FCourant;
    return 0;
}

int32_t TFormateurXml::LireTexte(QString& ATexte) {
    Analyser();
    const xmlNodePtr n = FCourant < FNoeuds.size() ? FNoeuds[FCourant] : nullptr;
    // An empty element has no text node, so the current node is already the next element. Leaving
    // the cursor there lets the following ReadBeginBlock match it.
    if (!n || n->type != XML_TEXT_NODE) {
        ATexte.clear();
        return 0;
    }
    ++FCourant;
    // libxml2 returns a newly allocated copy, which has to be released with xmlFree once decoded.
    xmlChar* contenu = xmlNodeGetContent(n);
    ATexte = QString::fromUtf8(reinterpret_cast<const char*>(contenu));
    xmlFree(contenu);
    return int32_t(ATexte.size());
}

// ---------------------------------------------------------------------------

const std::array<const char16_t*, TCarteIdentiteOV::cNombreComptes>& TCarteIdentiteOV::NomsComptes() {
    // Entry i names Comptes[i], so this order must match the list assigned in Remplir: index 10 is
    // NBCOURS here and nbCours there. A missing name would leave a null pointer at the end of the
    // array.
    static const std::array<const char16_t*, cNombreComptes> noms = {
        u"NBMATIERES",       u"NBPROFS",   u"NBCLASSES", u"NBTDS",      u"NBOPTIONS",
        u"NBGROUPES",        u"NBSALLES",  u"NBSITES",   u"NBELEVES",   u"NBRESPONSABLES",
        u"NBCOURS",          u"NBMODULES", u"NBCURSUS",  u"NBDEMANDES", u"NBPROGRAMMES",
        u"NBABSENCESELEVES", u"NBDOCJOINT"};
    return noms;
}

namespace {

// A null formatter also fails the cast and raises the same exception.
TFormateurXml* FormateurXmlRequis(IFormatter* AFormatter) {
    auto* xml = dynamic_cast<TFormateurXml*>(AFormatter);
    if (!xml) throw EInvalidCast(SysConst_SInvalidCast);
    return xml;
}

}  // namespace

void TCarteIdentiteOV::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    TFormateurXml* f = FormateurXmlRequis(AFormatter);
    // Pairs each opening with its closing, so a value cannot leave its element open; only the root
    // is closed by hand.
    const auto element = [f](const char16_t* ANom, const auto& AEcrire) {
        f->WriteBeginBlock(QString::fromUtf16(ANom));
        AEcrire();
        f->WriteEndBlock();
    };
    f->WriteBeginBlock(QStringLiteral("CARTEIDENTITE"));
    element(u"VERSION", [f] { f->WriteString(QStringLiteral("OV10")); });
    for (int i = 0; i < cNombreComptes; ++i)
        element(NomsComptes()[size_t(i)], [&] { f->WriteCardinal(Comptes[size_t(i)]); });
    element(u"DATECONSTRUCTION", [&] { f->WriteDateTime(DateConstruction); });
    element(u"DATEECRITURE", [&] { f->WriteDateTime(DateEcriture); });
    element(u"NOMBASEORIGINAL", [&] { f->WriteString(NomBaseOriginal); });
    f->WriteEndBlock();
}

// Follows the writing order element by element; a missing, extra or moved element raises. Fields
// are filled as they are read, so an exception midway leaves the card partly updated.
void TCarteIdentiteOV::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    TFormateurXml* f = FormateurXmlRequis(AFormatter);
    QString version;
    f->ReadBeginBlock(QStringLiteral("CARTEIDENTITE"));
    f->ReadBeginBlock(QStringLiteral("VERSION"));
    // The version text is a node of its own and has to be passed before the first count's element
    // can match.
    f->ReadString(version);
    for (int i = 0; i < cNombreComptes; ++i) {
        f->ReadBeginBlock(QString::fromUtf16(NomsComptes()[size_t(i)]));
        f->ReadCardinal(Comptes[size_t(i)]);
    }
    f->ReadBeginBlock(QStringLiteral("DATECONSTRUCTION"));
    f->ReadDateTime(DateConstruction);
    f->ReadBeginBlock(QStringLiteral("DATEECRITURE"));
    f->ReadDateTime(DateEcriture);
    f->ReadBeginBlock(QStringLiteral("NOMBASEORIGINAL"));
    f->ReadString(NomBaseOriginal);
}

void TCarteIdentiteBaseOV::Remplir(TBaseXiOV& ABase, const QString& ANomBaseOriginal) {
    // A table the base does not hold counts as 0 instead of being dereferenced.
    const auto nombre = [&ABase](auto* ATable) { return ATable ? uint32_t(ATable->NombreArticles()) : 0u; };
    auto* ressources = ABase.Objet<TXiRessource>();
    // Six of the counts come from this one resource table, split by kind.
    const auto genre = [ressources](TypeGenreRessource AGenre) {
        return ressources ? uint32_t(ressources->NombreRessourcesDeGenre(AGenre)) : 0u;
    };
    auto* cours = ABase.Objet<TXiCours>();
    // Adds simple and child courses only: 40 simple and 12 child courses give 52, and courses of
    // another kind are left out.
    const uint32_t nbCours = cours ? uint32_t(cours->NombreCoursDeParente(TypeParenteCours::CoursSimple) +
                                              cours->NombreCoursDeParente(TypeParenteCours::CoursFils))
                                   : 0u;
    // Assigned by position, in the order of NomsComptes; swapping two lines would put counts under
    // the wrong element names without any error.
    Comptes = {nombre(ABase.Objet<TXiMatiere>()),
               genre(TypeGenreRessource::Professeur),
               genre(TypeGenreRessource::Classe),
               genre(TypeGenreRessource::TD),
               genre(TypeGenreRessource::Option),
               genre(TypeGenreRessource::Groupe),
               genre(TypeGenreRessource::Salle),
               nombre(ABase.Objet<TXiSite>()),
               nombre(ABase.Objet<TXiEleve>()),
               nombre(ABase.Objet<TXiResponsable>()),
               nbCours,
               nombre(ABase.Objet<TXiModule>()),
               nombre(ABase.Objet<TXiCursus>()),
               nombre(ABase.Objet<TXiDemandeReservation>()),
               nombre(ABase.Objet<TXiProgramme>()),
               nombre(ABase.Objet<TXiAbsenceEleve>()),
               nombre(ABase.Objet<TXiDocumentJoint>())};
    DateConstruction = 0;
    DateEcriture = Now();
    NomBaseOriginal = ANomBaseOriginal;
}

QString TexteCarteIdentite(TCarteIdentiteOV& ACarte) {
    TFormateurXml f;
    ACarte.Serialiser(&f, TFSComplet::Format());
    // The byte-order mark belongs to the text: decoding must not drop it.
    const QByteArray octets = f.GetStream()->Memoire()->Donnees();
    const QByteArray bom("\xEF\xBB\xBF");
    // Cuts the three mark bytes and puts back one U+FEFF character, so the result holds exactly
    // one mark.
    return octets.startsWith(bom) ? QChar(0xFEFF) + QString::fromUtf8(octets.mid(bom.size()))
                                  : QString::fromUtf8(octets);
}

QString TexteCarteIdentiteBase(TBaseXiOV& ABase, const QString& ANomBaseOriginal) {
    TCarteIdentiteBaseOV carte;
    carte.Remplir(ABase, ANomBaseOriginal);
    return TexteCarteIdentite(carte);
}

}  // namespace orv
