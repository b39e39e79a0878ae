/*
 * Lets the file and folder dialogs be tried on a temporary folder filled with sample files. Each
 * button runs one action and writes the text it returns into a shared label. The handlers keep
 * copies of the folder's path, while the folder itself is kept alive by a connection on the page.
 * Below the buttons, a zip-save dialog is embedded as an ordinary widget.
 */
#include "PageDialoguesFichiers.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "ui/kit/workspace/DialoguesFichiers.h"

using namespace orv;

namespace galerie {

QWidget* PageDialoguesFichiers() {
    auto* page = new QWidget;
    // A folder of the gallery's own with a base, a sub-folder and a document in it.
    auto dossier = std::make_shared<QTemporaryDir>();
    // QTemporaryDir deletes the folder when its last owner goes. The handlers copy only this path,
    // so they don't keep the folder alive themselves.
    const QString racine = dossier->path();
    // Must precede the loop, because opening Exports/rapport.pdf for writing doesn't create its
    // directory.
    QDir(racine).mkdir(QStringLiteral("Exports"));
    for (const char* nom : {"Lycee.abc", "Exports/rapport.pdf"}) {
        QFile f(racine + u'/' + QString::fromLatin1(nom));
        // Both files hold just the word "galerie", whatever their extension; one that can't be
        // opened is skipped silently.
        if (f.open(QIODevice::WriteOnly)) f.write("galerie");
    }
    auto* colonne = new QVBoxLayout(page);
    auto* boutons = new QHBoxLayout;
    colonne->addLayout(boutons);
    auto* journal =
        new QLabel(QStringLiteral("Les dialogues s'ouvrent sur un dossier temporaire de la galerie."));
    colonne->addWidget(journal);
    // The outer lambda captures by reference and is only used while the page is being built. The
    // inner one outlives this function, so it copies the label pointer and the action.
    const auto bouton = [&](const QString& ATexte, std::function<QString()> AAction) {
        auto* b = new QPushButton(ATexte);
        QObject::connect(b, &QPushButton::clicked, [=] { journal->setText(AAction()); });
        boutons->addWidget(b);
    };
    // The value is dropped when the dialog is refused, so the label then reads "Annulé" even if a
    // name had been filled in.
    const auto resultat = [](bool AOk, const QString& AValeur) {
        return AOk ? QStringLiteral("Choisi : %1").arg(AValeur) : QStringLiteral("Annulé");
    };
    bouton(QStringLiteral("Ouvrir…"), [=] {
        QString nom;
        const bool ok = TKXDialogueFichiers::ChoisirFichier(
            nom, QStringLiteral("Documents PDF|*.pdf|Tous|*.*"), QStringLiteral(".pdf"),
            racine + QStringLiteral("/Exports"), QStringLiteral("Ouvrir un document"),
            QStringLiteral("Prendre"), {}, nullptr);
        return resultat(ok, nom);
    });
    bouton(QStringLiteral("Enregistrer sous…"), [=] {
        // Both are new locals on each click, so a folder or name from an earlier run isn't offered
        // again. Only nom is reported afterwards.
        QString repertoire = racine + QStringLiteral("/Nouveau"), nom = QStringLiteral("Emploi du temps");
        const bool ok = TKXDialogueFichiers::EnregistrerLeFichierSous(
            repertoire, nom, true, QStringLiteral("pdf"), QStringLiteral("pdf"));
        return resultat(ok, nom);
    });
    bouton(QStringLiteral("Dossier…"), [=] {
        TChoixRepertoireDialog d;
        d.LabelToButtonAction = QStringLiteral("Choisir ce dossier");
        d.setDirectory(racine);
        const bool ok = d.exec() == QDialog::Accepted;
        return resultat(ok, d.FullPath);
    });
    bouton(QStringLiteral("Compacter…"), [=] {
        TParametreZipSaveDialog d;
        d.setDirectory(racine);
        d.BaseChoisie(racine + QStringLiteral("/Lycee.abc"));
        const bool ok = d.exec() == QDialog::Accepted;
        // value(0) gives an empty string when the list is empty, where indexing would be invalid.
        return resultat(ok, d.selectedFiles().value(0));
    });
    bouton(QStringLiteral("Explorer"), [=] {
        TKXDialogueFichiers::OuvertureExplorateur(racine);
        return QStringLiteral("Explorateur ouvert sur %1").arg(racine);
    });
    boutons->addStretch();

    // The zip-save dialog in place, with its base field, browse button and options.
    auto* apercu = new TParametreZipSaveDialog(page);
    // Removes the dialog's window type so that it sits in the page's layout instead of opening as
    // its own window.
    apercu->setWindowFlags(Qt::Widget);
    apercu->setDirectory(racine);
    apercu->BaseChoisie(racine + QStringLiteral("/Lycee.abc"));
    // Called directly because exec is never run on this embedded dialog.
    apercu->PreparerAffichage();
    apercu->setMinimumSize(620, 420);
    colonne->addWidget(apercu);
    // The folder lives as long as the page.
    QObject::connect(page, &QObject::destroyed, [dossier] {});
    return page;
}

}  // namespace galerie
