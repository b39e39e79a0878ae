// MIME parts and the HTML e-mail built on them: a tree of parts written as one 7-bit text
// that the SMTP client sends after DATA. Header values go out as RFC 2047 encoded words,
// the body with HTML entities, attachments in base64. Nothing here talks to the network.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FluxTexte.h"
#include "messaging/ParametresSmtp.h"

namespace orv {

ORV_RESOURCESTRING(Mime_RS_EnteteInterdite, u"Caractère de contrôle interdit dans l'en-tête : %s");
ORV_RESOURCESTRING(Mime_RS_MailEnvoyeLe, u"Mail envoyé le ");
ORV_RESOURCESTRING(Mime_RS_AuxDestinataires, u"aux destinataires suivants :");
ORV_RESOURCESTRING(Mime_RS_FormatDate, u"ddd. dd/mm/yyyy hh:nn");
ORV_RESOURCESTRING(Mime_RS_A, u"A:");
ORV_RESOURCESTRING(Mime_RS_Cc, u"Cc:");
ORV_RESOURCESTRING(Mime_RS_Cci, u"Cci:");

// One MIME part: its header lines, and either a body already in transfer form or sub-parts.
class TObjetMime {
public:
    // Adds "Content-Type: " ATypeMedia and, when ACodage is given, its transfer encoding.
    TObjetMime(const QString& ATypeMedia, const QString& ACodage);
    virtual ~TObjetMime() = default;
    TObjetMime(const TObjetMime&) = delete;
    TObjetMime& operator=(const TObjetMime&) = delete;

    // A whole header line without its line end. Raises Exception when it holds CR, LF or
    // NUL: a value from outside must not add lines of its own.
    void AjouterEntete(const QString& AEntete);
    // A new sub-part, owned by this one.
    TObjetMime* AjouterSection(const QString& ATypeMedia, const QString& ACodage);
    // Raises ERangeError outside the sub-parts.
    TObjetMime* Section(int AIndice) const;
    int NombreSections() const { return int(FSections.size()); }

    QStringList Entetes() const { return FEntetes; }
    // The body in transfer form.
    QString Contenu() const;
    void SetContenu(QString AContenu) {
        FContenu = std::move(AContenu);
        FOctets.clear();
        FEnBase64 = false;
    }
    // Bytes the part carries in base64, encoded only as the part is written: a large
    // attachment is then written once, straight into the message's text.
    void SetContenuBase64(QByteArray AOctets) {
        FContenu.clear();
        FOctets = std::move(AOctets);
        FEnBase64 = true;
    }
    const QString& Separateur() const { return FSeparateur; }
    void SetSeparateur(const QString& ASeparateur) { FSeparateur = ASeparateur; }
    bool ReduireSiUneSeuleSection() const { return FReduireSiUneSeuleSection; }
    void SetReduireSiUneSeuleSection(bool A) { FReduireSiUneSeuleSection = A; }

    // The part as text: AConteneur only for the outermost call. Every line ends with CR LF
    // and a header block is always followed by an empty line. Changes nothing.
    QString EnChaine(const QStringList& AEntetesSuplementaires, bool AConteneur) const;

    // The whole stream, from its start, in base64 with CR LF after every 76 characters.
    static QString EncoderEnBase64(QIODevice& AFlux);
    static QByteArray EncoderEnBase64(QByteArrayView AOctets);

private:
    void Ecrire(QString& AResultat, const QStringList& AEntetesSuplementaires, bool AConteneur) const;
    // An upper bound of the written size, so the message's text is allocated once.
    qsizetype TailleEstimee(const QStringList& AEntetesSuplementaires) const;

    QStringList FEntetes;
    QString FContenu;
    QByteArray FOctets;
    bool FEnBase64 = false;
    std::vector<std::unique_ptr<TObjetMime>> FSections;
    QString FSeparateur;
    bool FReduireSiUneSeuleSection = false;
};

// Header folding at "; " and RFC 2047 Q-encoding of the runs that need it.
QStringList PlierEntete(const QString& ALigne);
QString EncoderMotQ(QStringView ATexte);
// One header line as it goes out, folded lines joined by CR LF (none after the last):
// runs that need it become encoded words of at most 75 characters, and lines are folded
// at blanks to at most 78 characters where the words allow. AAdresses: the value holds
// addresses, whose quoted display names are encoded without their quotes.
QString EncoderEnteteRfc2047(const QString& ALigne, bool AAdresses = false);
// True for the headers whose value holds addresses (From, To, Cc, Reply-To...).
bool EstEnteteAdresses(QStringView AEntete);
// As EncoderEnteteRfc2047, the MIME headers with parameters first folded at "; ".
QString EcrireEntete(const QString& AEntete, bool AAdresses);
// The parameter AAttribut="AValeur" as it goes in a header: quoted when the value is
// printable ASCII and fits a line, else RFC 2231's UTF-8 form, cut in numbered sections
// (between characters, each section's line within 78 characters), joined by "; ".
QString ParametreMime(const QString& AAttribut, const QString& AValeur);
// The zone suffix of a date: " +0130" for a bias of -90 minutes (UTC minus local time).
QString ZoneRfc822(int ABiaisMinutes);
QString TypeMimeDeExtension(const QString& AExtension);

// The HTML character entities of HTML 4.01, one instance for the process.
class TEntitesHtml : public TEntitesSgml {
public:
    TEntitesHtml();
};
const TEntitesHtml& EntitesHtml();

// One HTML e-mail: the message holds the body (multipart/related) which holds the HTML
// part; attachments are further sections of the message. Both levels reduce away when
// there is no attachment, so such a message is one text/html part.
class TCourrierHtml : public TObjetMime {
public:
    enum class TypeDestinataire { Direct, EnCopie, EnCopieCachee };

    explicit TCourrierHtml(const QString& ASeparateur);

    void AjouterDestinataire(const QString& ADestinataire, TypeDestinataire AType);
    void AjouterDestinataire(const QStringList& ADestinataires, TypeDestinataire AType);
    QStringList Destinataires(TypeDestinataire AType) const { return FDestinataires[size_t(AType)]; }

    TObjetMime* Corps() const { return Section(0); }
    TObjetMime* SectionHtml() const { return Corps()->Section(0); }
    // Written with every character that 7-bit ASCII does not carry made an entity; read
    // back with entities above 127 made characters again (EConvertError on a bad one).
    QString ContenuHtml() const;
    void SetContenuHtml(const QString& AContenu);

    QString Titre, NomMailer, Identifiant, DateRfc822, DeLaPartDe;

    // The message to send; reads the sender's name, address and reply address only.
    // Raises Exception when a header value holds CR, LF or NUL.
    QString EntetesEtContenu(const TypeParametresSmtp& AParametres) const;
    // The bare addresses for the envelope, to, copy then blind copy.
    QStringList AdressesDestinataires() const;
    static QStringList FormerAdresseEMail(const QString& APrenom, const QString& ANom, const QString& AEmail);
    static QString GetDateRfc822();
    static QString ExtraireExtension(const QString& ANomCompletFichier);
    static QString DebutHTML(const QString& ATitre);
    static QString FinHTML();

    // A base64 section named after ANomPieceJointe; its body stays empty without a stream.
    TObjetMime* AjouterPieceJointe(QIODevice* APieceJointe, const QString& ANomPieceJointe);
    // After sending: the archive copy, with a notice of when and to whom, for AAdresseCopie.
    void CreerCopieDeSauvegarde(const QString& AAdresseCopie);

private:
    std::array<QStringList, 3> FDestinataires;
};

}  // namespace orv
