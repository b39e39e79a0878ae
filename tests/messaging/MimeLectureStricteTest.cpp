// Messages with French names, long subjects and accented attachment names, read back by a
// strict reader written by others: every header and file name as it was given.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>

#include "messaging/Mime.h"
#include "support/LecteurCourrier.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

// Serves both as input to the message and as the source of the name expected back.
struct PersonneLue {
    QString Prenom, Nom, Adresse;
};

struct PieceLue {
    QString Nom;
    QByteArray Octets;
};

// One message to write and read back; Cas is the label printed when a check fails.
struct CourrierLu {
    const char* Cas;
    QString NomExpediteur;
    QList<PersonneLue> Destinataires, Copies;
    QString Titre;
    QList<PieceLue> Pieces;
};

// Gives the reader's shape for an address header: a list of [name, address] pairs, here with a
// single pair.
QJsonArray AdressesAttendues(const QString& ANom, const QString& AAdresse) {
    // Appended, not braced: QJsonArray{QJsonArray{...}} is a copy for one compiler and a
    // nesting for another.
    QJsonArray r;
    r.append(QJsonArray{ANom, AAdresse});
    return r;
}

// Joins first name and name with one blank, as in "Jean Roy, fils", but adds none when either is
// empty, so a person with only a name gets no leading blank.
QJsonArray AdressesAttendues(const QList<PersonneLue>& APersonnes) {
    QJsonArray r;
    for (const PersonneLue& p : APersonnes) {
        const QString nom =
            p.Prenom.isEmpty() || p.Nom.isEmpty() ? p.Prenom + p.Nom : p.Prenom + u' ' + p.Nom;
        r.append(QJsonArray{nom, p.Adresse});
    }
    return r;
}

// Compact text lets a failed comparison print both lists in readable form.
std::string TexteJson(const QJsonArray& ATableau) {
    return QJsonDocument(ATableau).toJson(QJsonDocument::Compact).toStdString();
}

TEST(CourrierHtml, AStrictReaderReadsBackEveryHeaderAndFileName) {
    const QString longNom =
        u"Relevé de notes du second semestre de l'année universitaire 2026-2027 "
        u"licence de lettres modernes (parcours édition) — version définitive.pdf"_s;
    // The names mix what headers find hard: commas and semicolons that could pass for separators,
    // underscores and runs of blanks that encoded words must preserve, characters outside Latin-1,
    // and text too long for one line.
    const CourrierLu cas[] = {
        {"accents everywhere",
         u"Secrétariat pédagogique de l'Université de Paris-Œuvre et de la faculté des lettres, "
         u"bâtiment Château-d'Eau"_s,
         {{u"Hélène"_s, u"Dupré-Lefèvre"_s, u"helene@univ.test"_s},
          {u"Jean"_s, u"Roy, fils"_s, u"jr@univ.test"_s}},
         {{u"Éloïse"_s, u"N'Guessan-Müller"_s, u"eloise@univ.test"_s}},
         u"Réunion du conseil pédagogique : bâtiment Œ; très long objet qui dépasse largement la "
         u"longueur d'une ligne d'en-tête, avec des accents à la fin : été, hiver, œuvre"_s,
         {{u"Emploi du temps élève.pdf"_s, "%PDF-1.4 emploi"},
          {u"Planning 2026_2027 « semaine 12 ».xls"_s, QByteArray(200, '\x01')},
          {longNom, "relevé"},
          {u"notes; bilan.txt"_s, "a; b"},
          {u"a.txt"_s, "hello"}}},
        {"underscores and blanks",
         u"Service_Scolarité"_s,
         {{u"Anne_Marie"_s, u"Lefèvre"_s, u"am@univ.test"_s}},
         {},
         u"Rappel_important : salle B_12 réservée       le   jeudi_matin"_s,
         {{u"compte_rendu été.txt"_s, "cr"}}},
        {"plain ASCII folded at its blanks",
         u"Serveur"_s,
         {{u"Paul"_s, u"Martin"_s, u"pm@univ.test"_s}},
         {},
         u"A subject in plain ASCII that is much longer than one header line may hold, so that it "
         u"folds at its blanks and reads back whole"_s,
         {}},
        // A display name's encoded word cut in two reads back with a blank inside in this
        // reader (which keeps what the standard drops there): names here need no cut.
        {"one long word of accents",
         u"Ééééééé"_s,
         {{{}, u"Œœ😀Œœ😀Œœ"_s, u"x@univ.test"_s}},
         {},
         u"😀éèêëàâäôöùûüçœæ😀éèêëàâäôöùûüçœæ😀éèêëàâäôöùûüçœæ😀éèêëàâäôöùûüçœæ"_s,
         {}},
    };
    // All the messages are built first and read in a single call, so the results are matched to
    // the cases by position.
    QList<QByteArray> messages;
    for (const CourrierLu& c : cas) {
        TCourrierHtml m(u"SEP"_s);
        m.Titre = c.Titre;
        m.NomMailer = u"Orvelane 1.0"_s;
        m.Identifiant = u"id@univ.test"_s;
        m.DateRfc822 = u"Tue, 05 Feb 2013 14:03:09 +0100"_s;
        for (const PersonneLue& p : c.Destinataires)
            m.AjouterDestinataire(TCourrierHtml::FormerAdresseEMail(p.Prenom, p.Nom, p.Adresse),
                                  TCourrierHtml::TypeDestinataire::Direct);
        for (const PersonneLue& p : c.Copies)
            m.AjouterDestinataire(TCourrierHtml::FormerAdresseEMail(p.Prenom, p.Nom, p.Adresse),
                                  TCourrierHtml::TypeDestinataire::EnCopie);
        m.SetContenuHtml(u"<p>Bonjour</p>"_s);
        for (const PieceLue& p : c.Pieces) {
            // QBuffer needs an array it may modify, and the piece is const, hence the copy. Copy
            // and stream both end with the iteration, so the attachment has to be read during
            // AjouterPieceJointe, before the message is written out.
            QByteArray octets = p.Octets;
            QBuffer flux(&octets);
            flux.open(QIODevice::ReadOnly);
            m.AjouterPieceJointe(&flux, p.Nom);
        }
        TypeParametresSmtp parametres;
        parametres.NomExpediteur = c.NomExpediteur;
        parametres.AdresseExpediteur = u"scolarite@univ.test"_s;
        // Relies on the headers and contents being encoded already: a raw Œ or emoji has no
        // Latin-1 form and would be lost here, which the comparisons would then show.
        messages << m.EntetesEtContenu(parametres).toLatin1();
    }
    const test::LectureCourriers lus = test::LireCourriers(messages);
    // Stops before any result is indexed if the reader itself failed.
    ASSERT_TRUE(lus.Erreur.isEmpty()) << lus.Erreur.toStdString();
    for (size_t k = 0; k < std::size(cas); ++k) {
        const CourrierLu& c = cas[k];
        const QJsonObject entetes = lus.Messages[qsizetype(k)].value(u"entetes"_s).toObject();
        EXPECT_EQ(entetes.value(u"Subject"_s).toString().toStdString(), c.Titre.toStdString()) << c.Cas;
        EXPECT_EQ(TexteJson(entetes.value(u"From"_s).toArray()),
                  TexteJson(AdressesAttendues(c.NomExpediteur, u"scolarite@univ.test"_s)))
            << c.Cas;
        EXPECT_EQ(TexteJson(entetes.value(u"To"_s).toArray()), TexteJson(AdressesAttendues(c.Destinataires)))
            << c.Cas;
        // A message without copies expects an empty list, and a missing header also reads as an
        // empty array, so both sides give "[]".
        EXPECT_EQ(TexteJson(entetes.value(u"Cc"_s).toArray()), TexteJson(AdressesAttendues(c.Copies)))
            << c.Cas;
        // The identifier was set without angle brackets; the header must carry them.
        EXPECT_EQ(entetes.value(u"Message-ID"_s).toString(), u"<id@univ.test>"_s) << c.Cas;
        const QJsonArray pieces = lus.Messages[qsizetype(k)].value(u"pieces"_s).toArray();
        // Has to be fatal, since the loop uses the same index in both lists.
        ASSERT_EQ(pieces.size(), c.Pieces.size()) << c.Cas;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QJsonObject piece = pieces[i].toObject();
            const QString& nom = c.Pieces[i].Nom;
            // The file name is read from three places, and all three must give it back unchanged,
            // however long or accented.
            EXPECT_EQ(piece.value(u"fichier"_s).toString().toStdString(), nom.toStdString()) << c.Cas;
            EXPECT_EQ(piece.value(u"nom"_s).toString().toStdString(), nom.toStdString()) << c.Cas;
            EXPECT_EQ(piece.value(u"description"_s).toString().toStdString(), nom.toStdString()) << c.Cas;
            // The reader returns the contents in hexadecimal, which keeps binary bytes intact in
            // JSON: "a; b" comes back as "613b2062".
            EXPECT_EQ(piece.value(u"octets"_s).toString().toLatin1(), c.Pieces[i].Octets.toHex()) << c.Cas;
        }
    }
}

}  // namespace
}  // namespace orv
