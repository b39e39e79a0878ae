/*
 * Builds e-mails with TCourrierHtml and compares the text with the exact bytes expected, CRLF line
 * ends included. Expediteur and Remplir supply a fixed sender, date and identifier, and the
 * constructor takes the MIME boundary, so the result is the same at each run. Further tests call
 * the helpers directly: header encoding and folding, parameters, address forming, date zones and
 * base64. The last one turns a message into its archive copy, which changes the object in place.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "messaging/Mime.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using D = TCourrierHtml::TypeDestinataire;

TypeParametresSmtp Expediteur() {
    TypeParametresSmtp p;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"srv@x.fr"_s;
    return p;
}

// The date and identifier are fixed here because the tests compare whole messages. The second
// recipient is a hidden copy: it must never show in the generated headers, yet must come back from
// AdressesDestinataires.
void Remplir(TCourrierHtml& m) {
    m.Titre = u"Bonjour"_s;
    m.NomMailer = u"Orvelane"_s;
    m.Identifiant = u"id1@x"_s;
    m.DateRfc822 = u"Tue, 05 Feb 2013 14:03:09 +0100"_s;
    m.AjouterDestinataire(u"a@b.fr"_s, D::Direct);
    m.AjouterDestinataire(u"cache@b.fr"_s, D::EnCopieCachee);
    // The blanks before the text and its own line end are deliberate: the expected body starts at
    // the tag and ends with a single CRLF. The é has to become an entity, otherwise the us-ascii
    // and 7bit headers would be untrue.
    m.SetContenuHtml(u"  <p>\u00e9</p>\r\n"_s);
}

TEST(CourrierHtml, WithoutAttachmentIsOneHtmlPart) {
    TCourrierHtml m(u"SEP"_s);
    Remplir(m);
    // Without an attachment the HTML headers sit at the top level and the boundary given to the
    // constructor appears nowhere.
    EXPECT_EQ(m.EntetesEtContenu(Expediteur()),
              u"MIME-Version: 1.0\r\n"
              "Content-Type: text/html;\r\n"
              "\tcharset=\"us-ascii\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "From: \"Serveur\" <srv@x.fr>\r\n"
              "TO: a@b.fr\r\n"
              "Subject: Bonjour\r\n"
              "Date: Tue, 05 Feb 2013 14:03:09 +0100\r\n"
              "X-Mailer: Orvelane\r\n"
              "Message-ID: <id1@x>\r\n"
              "\r\n"
              "<p>&eacute;</p>\r\n"_s);
    EXPECT_EQ(m.AdressesDestinataires(), QStringList({u"a@b.fr"_s, u"cache@b.fr"_s}));
}

TEST(CourrierHtml, WithAttachmentIsMultipartMixed) {
    TCourrierHtml m(u"SEP"_s);
    Remplir(m);
    // Reply-To and Sender are written when their values are set; the previous test leaves both
    // unset and expects neither line.
    TypeParametresSmtp p = Expediteur();
    p.AdresseReponse = u"rep@x.fr"_s;
    m.DeLaPartDe = u"pour@x.fr"_s;
    QByteArray octets("hello");
    // QBuffer works on octets itself rather than on a copy, so the array has to outlive it.
    QBuffer flux(&octets);
    flux.open(QIODevice::ReadOnly);
    flux.seek(3);  // read from its start whatever the position
    m.AjouterPieceJointe(&flux, u"a.txt"_s);
    // The HTML part now carries the charset and encoding headers that were at the top, and the
    // message ends with the boundary closed by two more dashes. The body aGVsbG8= is the five
    // bytes of "hello"; reading on from position 3 would have given bG8=, which is "lo".
    EXPECT_EQ(m.EntetesEtContenu(p),
              u"MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed;\r\n"
              "\tboundary=\"SEP\"\r\n"
              "From: \"Serveur\" <srv@x.fr>\r\n"
              "Reply-To: rep@x.fr\r\n"
              "Sender: pour@x.fr\r\n"
              "TO: a@b.fr\r\n"
              "Subject: Bonjour\r\n"
              "Date: Tue, 05 Feb 2013 14:03:09 +0100\r\n"
              "X-Mailer: Orvelane\r\n"
              "Message-ID: <id1@x>\r\n"
              "\r\n"
              "This is a multi-part message in MIME format.\r\n"
              "\r\n"
              "--SEP\r\n"
              "Content-Type: text/html;\r\n"
              "\tcharset=\"us-ascii\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "<p>&eacute;</p>\r\n"
              "\r\n"
              "--SEP\r\n"
              "Content-Type: text/plain;\r\n"
              "\tname=\"a.txt\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Description: a.txt\r\n"
              "Content-Disposition: attachment;\r\n"
              "\tfilename=\"a.txt\"\r\n"
              "\r\n"
              "aGVsbG8=\r\n"
              "\r\n"
              "--SEP--\r\n"_s);
}

TEST(CourrierHtml, RecipientsFoldOneLineEachAndCopiesFollow) {
    TCourrierHtml m(u"S"_s);
    // The middle recipient has a display name, which must survive in the header but not in the
    // address list. A comma closes each folded line but the last, and the leading tab marks the
    // next line as a continuation of the same header.
    m.AjouterDestinataire(QStringList{u"a@x"_s, u"\"B\" <b@x>"_s, u"c@x"_s}, D::Direct);
    m.AjouterDestinataire(u"d@x"_s, D::EnCopie);
    const QString texte = m.EntetesEtContenu(Expediteur());
    EXPECT_TRUE(texte.contains(u"TO: a@x,\r\n\t\"B\" <b@x>,\r\n\tc@x\r\nCC: d@x\r\nSubject: "_s))
        << texte.toStdString();
    // Direct recipients come before copies, in the order they were added, and "\"B\" <b@x>" is
    // reduced to b@x.
    EXPECT_EQ(m.AdressesDestinataires(), QStringList({u"a@x"_s, u"b@x"_s, u"c@x"_s, u"d@x"_s}));
}

TEST(CourrierHtml, HeaderValuesWithLineEndsAreRefused) {
    TCourrierHtml m(u"S"_s);
    // If this title were written as it stands, its second half would become a header line of its
    // own and add a recipient. The check happens while the text is built, so setting the field
    // raises nothing.
    m.Titre = u"Salut\r\nBcc: tous@x"_s;
    EXPECT_THROW(m.EntetesEtContenu(Expediteur()), Exception);
    TCourrierHtml n(u"S"_s);
    TypeParametresSmtp p = Expediteur();
    // A lone LF is enough for a refusal, without the CR.
    p.AdresseReponse = u"a@x\n"_s;
    EXPECT_THROW(n.EntetesEtContenu(p), Exception);
    // AjouterEntete refuses a NUL at once, before any text is built.
    EXPECT_THROW(n.AjouterEntete(QString(u"X: a"_s) + QChar(0) + u"b"_s), Exception);
}

TEST(EnteteRfc2047, EncodesOnlyWhatNeedsIt) {
    // Ligne is a complete header line and Attendu includes the folds. In the long-word row each é
    // takes six characters (=C3=A9). The first line holds 9 + 10 + 9 * 6 + 2 = 75 characters, and
    // a tenth é would make 81, over 78. A following word holds 10 + 10 * 6 + 2 = 72, and an
    // eleventh é would make 78, over 75. Hence 9 + 10 + 10 + 10 + 1 = 40 characters.
    struct Cas {
        const char* Nom;
        QString Ligne, Attendu;
    } cas[] = {
        {"ascii", u"Subject: Bonjour"_s, u"Subject: Bonjour"_s},
        {"one word", u"Subject: Réunion du lundi"_s, u"Subject: =?utf-8?Q?R=C3=A9union?= du lundi"_s},
        {"merged around a short word", u"Subject: Été et été"_s,
         u"Subject: =?utf-8?Q?=C3=89t=C3=A9=20et=20=C3=A9t=C3=A9?="_s},
        {"far apart, folded at the blank before the last word",
         u"Subject: Été puis encore pas mal de mots été"_s,
         u"Subject: =?utf-8?Q?=C3=89t=C3=A9?= puis encore pas mal de mots\r\n =?utf-8?Q?=C3=A9t=C3=A9?="_s},
        {"quoted text in a subject keeps its quotes", u"Subject: Le \"café\""_s,
         u"Subject: Le =?utf-8?Q?=22caf=C3=A9=22?="_s},
        // An underscore reads as a blank inside an encoded word.
        {"underscore", u"Subject: salle_été"_s, u"Subject: =?utf-8?Q?salle=5F=C3=A9t=C3=A9?="_s},
        // Blanks alone between two encoded words would be dropped by readers.
        {"many blanks", u"Subject: été       été"_s,
         u"Subject: =?utf-8?Q?=C3=A9t=C3=A9=20=20=20=20=20=20=20=C3=A9t=C3=A9?="_s},
        {"a blank after a semicolon", u"Subject: bâtiment Œ; très"_s,
         u"Subject: =?utf-8?Q?b=C3=A2timent=20=C5=92=3B=20tr=C3=A8s?="_s},
        {"a long word cut between characters", u"Subject: "_s + QString(40, u'é'),
         // 78 characters at most on the first line, 75 for each word.
         u"Subject: =?utf-8?Q?"_s + QString(u"=C3=A9"_s).repeated(9) + u"?=\r\n =?utf-8?Q?"_s +
             QString(u"=C3=A9"_s).repeated(10) + u"?=\r\n =?utf-8?Q?"_s + QString(u"=C3=A9"_s).repeated(10) +
             u"?=\r\n =?utf-8?Q?"_s + QString(u"=C3=A9"_s).repeated(10) + u"?=\r\n =?utf-8?Q?=C3=A9?="_s},
        {"plain ASCII folded at a blank", u"Subject: "_s + QString(40, u'a') + u' ' + QString(40, u'b'),
         u"Subject: "_s + QString(40, u'a') + u"\r\n "_s + QString(40, u'b')},
        {"a further recipient keeps its tab", u"\t\"Jean Roy\" <j@x>,"_s, u"\t\"Jean Roy\" <j@x>,"_s},
    };
    // Both sides become std::string because gtest prints that type as readable text when a row
    // fails.
    for (const Cas& c : cas)
        EXPECT_EQ(EncoderEnteteRfc2047(c.Ligne).toStdString(), c.Attendu.toStdString()) << c.Nom;
}

TEST(EnteteRfc2047, DisplayNamesAreEncodedWithoutTheirQuotes) {
    // The second argument of the call below makes a quoted display name lose its quotes before
    // encoding, since an encoded word is not recognised inside a quoted string. Without that
    // argument the quotes are kept as =22, as the subject row of the previous test shows. A name
    // in plain ASCII needs no encoding and passes unchanged.
    struct Cas {
        const char* Nom;
        QString Ligne, Attendu;
    } cas[] = {
        {"accented name", u"From: \"Hélène Dupont\" <h@x.fr>"_s,
         u"From: =?utf-8?Q?H=C3=A9l=C3=A8ne?= Dupont <h@x.fr>"_s},
        {"a comma is no atom", u"From: \"Dupont, Hélène\" <h@x.fr>"_s,
         u"From: =?utf-8?Q?Dupont=2C=20H=C3=A9l=C3=A8ne?= <h@x.fr>"_s},
        {"plain name keeps its quotes", u"From: \"Roy, Jean\" <j@x.fr>"_s, u"From: \"Roy, Jean\" <j@x.fr>"_s},
        {"a further recipient", u"\t\"Élise\" <e@x>"_s, u"\t=?utf-8?Q?=C3=89lise?= <e@x>"_s},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EncoderEnteteRfc2047(c.Ligne, true).toStdString(), c.Attendu.toStdString()) << c.Nom;
}

TEST(EnteteRfc2047, LongNamesGoInRfc2231Sections) {
    // The value decides the form. Plain ASCII is quoted, even with a blank; an accent switches to
    // the starred form with percent codes. A semicolon followed by a blank does so too, because it
    // looks like the separator where PlierEntete folds.
    EXPECT_EQ(ParametreMime(u"name"_s, u"a b.txt"_s), u"name=\"a b.txt\""_s);
    EXPECT_EQ(ParametreMime(u"name"_s, u"élève.pdf"_s), u"name*=utf-8''%C3%A9l%C3%A8ve.pdf"_s);
    EXPECT_EQ(ParametreMime(u"name"_s, u"a; b"_s), u"name*=utf-8''a%3B%20b"_s);
    // Cut between characters, each section's folded line within 78 characters.
    const QString texte = ParametreMime(u"filename"_s, QString(30, u'é'));
    // Thirty é need 180 characters, too many for one line. The first section spends 19 characters
    // on its name and charset, leaving room for 9 é at six characters each; the next two hold 10
    // each and the last holds 1.
    const QStringList sections = texte.split(u"; "_s);
    ASSERT_EQ(sections.size(), 4) << texte.toStdString();
    EXPECT_TRUE(sections[0].startsWith(u"filename*0*=utf-8''%C3%A9"_s)) << texte.toStdString();
    EXPECT_EQ(sections[3], u"filename*3*=%C3%A9"_s);
    for (const QString& s : sections) {
        // The two extra characters are the tab that starts a folded line and the semicolon that
        // ends it.
        EXPECT_LE(1 + s.size() + 1, 78) << s.toStdString();
        // An é is two percent codes, so an odd count would mean that a section boundary had split
        // a character.
        EXPECT_EQ(s.count(u'%') % 2, 0) << s.toStdString();
    }
}

TEST(EnteteRfc2047, FoldsAtParametersButNotAfterABlank) {
    // The semicolon stays at the end of its line and a tab replaces the blank that followed it.
    EXPECT_EQ(PlierEntete(u"Content-Type: a; b=1; c=2"_s),
              QStringList({u"Content-Type: a;"_s, u"\tb=1;"_s, u"\tc=2"_s}));
    // A blank before the semicolon marks ordinary text rather than a parameter, so the line stays
    // whole.
    EXPECT_EQ(PlierEntete(u"Subject: x ; y"_s), QStringList({u"Subject: x ; y"_s}));
}

TEST(CourrierHtml, SenderNameIsNeutralisedAndFirstAddressUsed) {
    TypeParametresSmtp p;
    // Quotes and angle brackets become underscores: left alone, they would end the quoted name
    // early or start a second address.
    p.NomExpediteur = u"Le \"chef\" <x>"_s;
    p.AdresseExpediteur = u"a@x;b@x"_s;
    TCourrierHtml m(u"S"_s);
    EXPECT_TRUE(m.EntetesEtContenu(p).contains(u"\r\nFrom: \"Le _chef_ _x_\" <a@x>\r\n"_s));
    // Each piece between semicolons gives one entry, an empty piece included, so "a@x;;b@x" gives
    // three results and the middle one has an empty address.
    EXPECT_EQ(TCourrierHtml::FormerAdresseEMail(u"Jean"_s, u"Roy"_s, u"a@x;;b@x"_s),
              QStringList({u"\"Jean Roy\" <a@x>"_s, u"\"Jean Roy\" <>"_s, u"\"Jean Roy\" <b@x>"_s}));
    EXPECT_EQ(TCourrierHtml::FormerAdresseEMail({}, {}, u"a@x"_s), QStringList({u"<a@x>"_s}));
}

TEST(CourrierHtml, DateZones) {
    EXPECT_EQ(ZoneRfc822(0), u" +0000"_s);
    // The argument counts minutes from local time to UTC, so its sign is the reverse of the
    // printed one: -90 is one hour thirty ahead and gives +0130, while 300 is five hours behind
    // and gives -0500.
    EXPECT_EQ(ZoneRfc822(-90), u" +0130"_s);
    EXPECT_EQ(ZoneRfc822(300), u" -0500"_s);
    // The result varies between runs, so only its shape is checked: an English day name, a
    // two-digit day and a signed four-digit zone.
    EXPECT_TRUE(QRegularExpression(u"^(Sun|Mon|Tue|Wed|Thu|Fri|Sat), \\d\\d [A-Z][a-z]{2} \\d{4} "
                                   "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"_s)
                    .match(TCourrierHtml::GetDateRfc822())
                    .hasMatch());
}

TEST(CourrierHtml, AttachmentTypesComeFromTheFirstDot) {
    struct Cas {
        // The type is looked up from the first dot onwards, so "base.tar.gz" is searched as a
        // whole suffix and falls back to application/octet-stream, as does a name without a dot.
        // Refused characters are removed, not replaced: "a?*:|\"<b>.txt" becomes "ab.txt".
        QString Nom, Type, NomEntete;
    } cas[] = {
        // Blanks and accents stay; what a file system or the quoting chokes on goes.
        {u"Mon rapport.PDF"_s, u"application/octet-stream"_s, u"Mon rapport.PDF"_s},
        {u"a?*:|\"<b>.txt"_s, u"text/plain"_s, u"ab.txt"_s},
        {u"photo.jpg"_s, u"image/jpeg"_s, u"photo.jpg"_s},
        {u"base.tar.gz"_s, u"application/octet-stream"_s, u"base.tar.gz"_s},
        {u"sans"_s, u"application/octet-stream"_s, u"sans"_s},
    };
    for (const Cas& c : cas) {
        TCourrierHtml m(u"S"_s);
        // A null stream is accepted: the part is created with its headers and an empty content.
        TObjetMime* s = m.AjouterPieceJointe(nullptr, c.Nom);
        // value(0) yields an empty string when there is no header, so a failure is reported
        // instead of stopping the program.
        EXPECT_EQ(s->Entetes().value(0), u"Content-Type: "_s + c.Type + u"; name=\""_s + c.NomEntete + u'"')
            << c.Nom.toStdString();
        EXPECT_TRUE(s->Contenu().isEmpty());
    }
}

TEST(CourrierHtml, EntitiesRoundTrip) {
    TCourrierHtml m(u"S"_s);
    m.SetContenuHtml(u"é &lt; \u0151 \u20ac"_s);
    EXPECT_EQ(m.SectionHtml()->Contenu(), u"&eacute; &lt; &#337; &euro;"_s);
    // Reading back restores the characters but leaves &lt; alone; decoding it would turn text into
    // markup.
    EXPECT_EQ(m.ContenuHtml(), u"é &lt; \u0151 \u20ac"_s);
    // Writing to the section directly skips the encoding of SetContenuHtml, which lets an unknown
    // entity in. It is found only when ContenuHtml decodes the text.
    m.SectionHtml()->SetContenu(u"&nimportequoi;"_s);
    EXPECT_THROW(m.ContenuHtml(), EConvertError);
    // No attachment was added, so this index is past the last part.
    EXPECT_THROW(m.Section(2), ERangeError);
}

TEST(ObjetMime, Base64BreaksLinesAt76) {
    // 57 bytes give 57 / 3 * 4 = 76 characters, one full line. These 115 bytes make two full lines
    // and one byte left over, encoded as YQ== with no line end after it.
    const QByteArray octets(57 * 2 + 1, 'a');
    const QByteArray b64 = TObjetMime::EncoderEnBase64(octets);
    const QList<QByteArray> lignes = b64.split('\n');
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0].size(), 77);  // 76 and the CR
    EXPECT_EQ(lignes[2], "YQ==");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(b64).replace("\r\n", "")), octets);
    // A length that is a multiple of 76 ends with its line end.
    EXPECT_TRUE(TObjetMime::EncoderEnBase64(QByteArray(57, 'b')).endsWith("\r\n"));
}

TEST(ObjetMime, AnAttachmentIsWrittenInWholeLinesFromAFileOrABuffer) {
    // Lengths around the line (57 bytes) and the encoder's block (57 * 1024 bytes).
    QTemporaryDir dossier;
    for (const qsizetype taille :
         {qsizetype(0), qsizetype(57), qsizetype(58), qsizetype(57 * 1024), qsizetype(57 * 1024 + 1)}) {
        QByteArray octets(taille, Qt::Uninitialized);
        // Multiplying by 7 runs through all 256 byte values before repeating, so the longer
        // contents include NUL, CR and LF.
        for (qsizetype i = 0; i < taille; ++i) octets[i] = char(i * 7);
        QFile fichier(dossier.filePath(u"piece.bin"_s));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(octets);
        fichier.close();
        // Closing first flushes what was written, so the second opening reads the complete file.
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        QBuffer tampon(&octets);
        tampon.open(QIODevice::ReadOnly);
        QString textes[2];
        QIODevice* flux[2] = {&fichier, &tampon};
        for (int k = 0; k < 2; ++k) {
            TCourrierHtml c(u"S"_s);
            c.AjouterPieceJointe(flux[k], u"piece.bin"_s);
            // Index 1 is the attachment, as the HTML part comes first even when no HTML was set.
            textes[k] = c.Section(1)->EnChaine({}, false);
        }
        EXPECT_EQ(textes[0], textes[1]) << taille;
        QString attendu = QString::fromLatin1(TObjetMime::EncoderEnBase64(octets));
        // The encoder ends with a CRLF only when the length is a multiple of 57. For 58 bytes the
        // last line is left open and the part has to close it.
        if (!attendu.endsWith(u"\r\n"_s)) attendu += u"\r\n"_s;
        if (taille == 0) attendu = u"\r\n"_s;
        // The first two CRLF are the end of the headers and the blank line. Checking the end of
        // the text also proves that nothing follows the content.
        EXPECT_TRUE(textes[0].endsWith(u"\r\n\r\n"_s + attendu)) << taille;
    }
}

TEST(CourrierHtml, ArchiveCopyHasTheNoticeAndACopyIdentifier) {
    TCourrierHtml m(u"S"_s);
    m.Identifiant = u"id"_s;
    m.AjouterDestinataire(u"a@x"_s, D::Direct);
    m.AjouterDestinataire(u"c<1>@x"_s, D::EnCopieCachee);
    // The body tag is put in capitals to prove that it is found whatever its case; the copy is
    // then expected to hold it in lower case.
    m.SetContenuHtml(TCourrierHtml::DebutHTML(u"T & co"_s).replace(u"<body>"_s, u"<BODY>"_s) + u"x"_s +
                     TCourrierHtml::FinHTML());
    m.CreerCopieDeSauvegarde(u"arch@x;arch2@x"_s);
    // The copy replaces the message: identifier, recipients and HTML are all changed in this same
    // object, so anything needed from the original must be taken before the call.
    EXPECT_EQ(m.Identifiant, u"Copyid"_s);
    EXPECT_EQ(m.Destinataires(D::Direct), QStringList({u"arch@x"_s, u"arch2@x"_s}));
    EXPECT_TRUE(m.Destinataires(D::EnCopieCachee).isEmpty());
    const QString html = m.ContenuHtml();
    EXPECT_TRUE(html.contains(u"<title>T &amp; co</title>"_s));
    const QString barre(80, u'=');
    EXPECT_TRUE(html.contains(u"<body>"_s + barre + u"<br>\r\nMail envoyé le "_s)) << html.toStdString();
    // The notice names the former recipients, hidden ones included, and keeps the Cc line although
    // it is empty. The brackets of c<1>@x are escaped so that they show as text.
    EXPECT_TRUE(html.contains(
        u" aux destinataires suivants :<br>\r\nA: a@x<br>\r\nCc: <br>\r\nCci: c&lt;1&gt;@x<br>\r\n"_s +
        barre + u"<br>\r\n<br>\r\n\r\nx"_s))
        << html.toStdString();

    TCourrierHtml sansCorps(u"S"_s);
    // With no body tag there is no place for the notice and the HTML stays as it was, but the
    // identifier still gets its prefix.
    sansCorps.SetContenuHtml(u"<p>x</p>"_s);
    sansCorps.CreerCopieDeSauvegarde(u"arch@x"_s);
    EXPECT_EQ(sansCorps.ContenuHtml(), u"<p>x</p>"_s);
    EXPECT_EQ(sansCorps.Identifiant, u"Copy"_s);
}

}  // namespace
}  // namespace orv
