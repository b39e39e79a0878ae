// Protection of a finished PDF file: encryption with an owner password and no user
// password, so that anyone may open it but only the owner may change it; printing stays
// allowed or not as asked. Over libqpdf, which no other layer sees.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Rewrites the file in place, encrypted (AES-256) with AMotDePasseProprietaire: changing,
// copying, forms, assembly and accessibility extraction are refused; printing is allowed
// exactly when AImprimable. Never raises: false with the reason in AErreur (when given) when
// the file cannot be read or written, the file then left as it was.
bool ProtegerPdf(const QString& AChemin, const QByteArray& AMotDePasseProprietaire, bool AImprimable,
                 QString* AErreur = nullptr);

}  // namespace orv
