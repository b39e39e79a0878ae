// A file as a QIODevice whose every step (open, read, write, seek, size, resize, flush to
// disk, close) goes through SystemeFichiers::Courant(), so that a test's file system can
// fail any of them. For the code above this layer that needs a QIODevice on a file (text
// streams, traces); whole files are read and replaced with SystemeFichiers::LireTout and
// EcrireEnRemplacant instead.
//
// Always unbuffered: what write() answers has reached the system. Nothing here raises.
#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>

namespace orv::platform {

class FluxFichier : public QIODevice {
public:
    explicit FluxFichier(QString chemin = {}, QObject* parent = nullptr);
    ~FluxFichier() override;

    const QString& Chemin() const { return m_chemin; }
    void DefinirChemin(const QString& chemin) { m_chemin = chemin; }

    // Opens as QFile would: ReadOnly an existing file; WriteOnly or ReadWrite creates it
    // when missing (with `permissions` less the umask; ExistingOnly refuses instead),
    // NewOnly refuses an existing one; WriteOnly alone, or Truncate, empties it; Append
    // starts at its end. False with Erreur() set when the file cannot be opened.
    bool Ouvrir(QIODevice::OpenMode mode, uint32_t permissions = 0666);
    bool open(QIODevice::OpenMode mode) override { return Ouvrir(mode); }
    void close() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;  // 0 when closed or when the system does not answer
    bool seek(qint64 pos) override;
    // Cuts or extends the file; the position moves back to the new end when past it.
    bool Redimensionner(int64_t taille);
    // Puts what was written on the disk.
    bool Synchroniser();
    // The errno-style code of the last failure; 0 when none.
    int Erreur() const { return m_erreur; }
    // The system's text for Erreur().
    QString TexteErreur() const;

protected:
    qint64 readData(char* donnees, qint64 n) override;
    qint64 writeData(const char* donnees, qint64 n) override;

private:
    bool Echec(int code);

    QString m_chemin;
    int m_fd = -1;  // the system's descriptor while open
    int m_erreur = 0;
};

}  // namespace orv::platform
