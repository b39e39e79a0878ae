// What both fuzz targets share: a component that answers the carriers by reading them
// and touching every byte their data claim, so that a read past the parameters shows.
#pragma once

#include <cstdint>

#include "network/tcp/CommunicationIp.h"

namespace orv::fuzz {

class TCommunicationFuzz : public TCommunicationIp {
public:
    TCommunicationFuzz() {
        AjouterOrdre(
            CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"), 277, 0xFFFFFFFF,
            [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
                TypeEnvoiOrdreReseau e;
                if (LireEnvoiOrdreReseau(p, n, e)) Toucher(e);
                return true;
            });
        AjouterOrdre(
            CM_REPONDRE_OrdreReseau, QStringLiteral("CM_REPONDRE_OrdreReseau"), 262, 0xFFFFFFFF,
            [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
                TypeEnvoiOrdreReseau e;
                if (LireReponseOrdreReseau(p, n, e)) Toucher(e);
                return true;
            });
        // An order whose handler stops the loop, one that raises.
        AjouterOrdre(0x00070010, QStringLiteral("ARRET"), 0, 0,
                     [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
                         return false;
                     });
        AjouterOrdre(0x00070011, QStringLiteral("EXCEPTION"), 0, 16,
                     [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                        uint32_t) -> bool { throw Exception(QStringLiteral("refus")); });
        DefinirEcouteurIp(&FEcouteur);
    }
    QString PortUtilise() const override { return QStringLiteral("0"); }

    void Toucher(const TypeEnvoiOrdreReseau& e) {
        Somme += uint32_t(e.Classe.Vue().size());
        for (uint32_t i = 0; i < e.Taille; ++i) Somme += e.Donnees[i];
    }
    bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, const uint8_t* p,
                            uint32_t n) override {
        for (uint32_t i = 0; i < n; ++i) Somme += p[i];
        return true;
    }

    uint32_t Somme = 0;  // keeps the reads from being optimised away

private:
    struct TEcouteur : IEcouteurIp {
        explicit TEcouteur(TCommunicationFuzz& aFin) : Fin(aFin) {}
        void OnMauvaisFormatEchangeDonnees(TCommunicationIp&, const sockaddr_in&, const QString&,
                                           const QString& r) override {
            Fin.Somme += uint32_t(r.size());
        }
        TCommunicationFuzz& Fin;
    };
    TEcouteur FEcouteur{*this};
};

}  // namespace orv::fuzz
