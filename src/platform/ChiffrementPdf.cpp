/*
 * Writes an encrypted copy beside the PDF through libqpdf, then puts it in the place of the
 * original once no error is left. The first error text found is kept and decides which of the two
 * endings is taken.
 */
#include "platform/ChiffrementPdf.h"

#include <qpdf/qpdf-c.h>

#include <QFile>

namespace orv {

namespace {

// The handle freed on every way out.
class TDonneesQpdf {
public:
    TDonneesQpdf() : FDonnees(qpdf_init()) {}
    ~TDonneesQpdf() { qpdf_cleanup(&FDonnees); }
    TDonneesQpdf(const TDonneesQpdf&) = delete;
    TDonneesQpdf& operator=(const TDonneesQpdf&) = delete;
    qpdf_data Get() const { return FDonnees; }
    // The library's last error, or an empty text.
    QString Erreur() const {
        // Fetching the error also clears it in the library, so a second call would return an empty
        // text.
        if (!qpdf_has_error(FDonnees)) return {};
        return QString::fromLocal8Bit(qpdf_get_error_full_text(FDonnees, qpdf_get_error(FDonnees)));
    }

private:
    qpdf_data FDonnees;
};

}  // namespace

bool ProtegerPdf(const QString& AChemin, const QByteArray& AMotDePasseProprietaire, bool AImprimable,
                 QString* AErreur) {
    const QString temporaire = AChemin + QStringLiteral(".protege");
    QString erreur;
    {
        // The inner block frees the handle, and with it the open source, before the file is
        // replaced.
        TDonneesQpdf q;
        const QByteArray source = QFile::encodeName(AChemin), cible = QFile::encodeName(temporaire);
        // The result is a set of bits: testing only the error bit lets a file read with mere
        // warnings go on.
        if (qpdf_read(q.Get(), source.constData(), "") & QPDF_ERRORS) {
            erreur = q.Erreur();
        } else if (qpdf_init_write(q.Get(), cible.constData()) & QPDF_ERRORS) {
            erreur = q.Erreur();
        } else {
            // Must stand between qpdf_init_write and qpdf_write.
            qpdf_set_r6_encryption_parameters2(q.Get(), "", AMotDePasseProprietaire.constData(), QPDF_FALSE,
                                               QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, QPDF_FALSE,
                                               AImprimable ? qpdf_r3p_full : qpdf_r3p_none, QPDF_TRUE);
            if (qpdf_write(q.Get()) & QPDF_ERRORS) erreur = q.Erreur();
        }
        if (erreur.isEmpty() && qpdf_has_error(q.Get())) erreur = q.Erreur();
    }
    if (erreur.isEmpty()) {
        QFile::remove(AChemin);
        if (QFile::rename(temporaire, AChemin)) return true;
        erreur = QStringLiteral("cannot replace ") + AChemin;
    }
    QFile::remove(temporaire);
    if (AErreur) *AErreur = erreur.isEmpty() ? QStringLiteral("PDF not protected") : erreur;
    return false;
}

}  // namespace orv
