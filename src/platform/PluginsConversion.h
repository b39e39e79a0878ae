// Base conversion plug-ins: shared libraries named "ConvBase*.so" that rewrite an older
// base file with its commands applied. They load from one folder only, the program's own
// unless the program names another (tests do), and only when that folder and the file
// belong to root or to the user the server runs as and neither is writable by group or
// others: a library loaded is code run with the server's rights.
//
// Each exports, with C linkage:
//   uint8_t  VersionEstGeree(uint8_t flag, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4)
//   uint32_t Convertir(const void* image, uint64_t size, void** converted, uint32_t* convertedSize)
//   void     LibererMemoire(void* converted)
// VersionEstGeree answers non-zero for a version it handles; Convertir non-zero on success,
// with memory that only LibererMemoire frees.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

namespace orv::platform {

class PluginConversion {
public:
    // Nullptr when the file cannot be trusted or loaded, or exports no VersionEstGeree.
    static std::unique_ptr<PluginConversion> Charger(const QString& chemin);
    ~PluginConversion();
    PluginConversion(const PluginConversion&) = delete;
    PluginConversion& operator=(const PluginConversion&) = delete;

    const QString& Chemin() const { return FChemin; }
    bool VersionEstGeree(uint8_t drapeau, const std::array<uint32_t, 4>& version) const;
    // Convertir and LibererMemoire are both exported.
    bool PeutConvertir() const { return FConvertir && FLibererMemoire; }
    // The converted image in `converti`; false when the plug-in fails (or cannot convert).
    // What the plug-in allocated is freed through it in every case.
    bool Convertir(QByteArrayView image, QByteArray& converti) const;

private:
    using FnVersionEstGeree = uint8_t (*)(uint8_t, uint32_t, uint32_t, uint32_t, uint32_t);
    using FnConvertir = uint32_t (*)(const void*, uint64_t, void**, uint32_t*);
    using FnLibererMemoire = void (*)(void*);

    PluginConversion() = default;

    QString FChemin;
    void* FModule = nullptr;
    FnVersionEstGeree FVersionEstGeree = nullptr;
    FnConvertir FConvertir = nullptr;
    FnLibererMemoire FLibererMemoire = nullptr;
};

// The folder plug-ins load from: the one named by DefinirDossierPluginsConversion, else
// the program's own.
QString DossierPluginsConversion();
// An empty folder goes back to the program's own.
void DefinirDossierPluginsConversion(const QString& dossier);

// The "ConvBase*.so" files of the folder that may be loaded, in name order; none when the
// folder itself may not be trusted.
QStringList ListerPluginsConversion(const QString& dossier);

}  // namespace orv::platform
