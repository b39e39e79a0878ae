// The incremental-transfer readers on arbitrary bytes. The first byte chooses the reader:
// 0, a client's digest list as the server reads it; 1, a minimal stream rebuilt against a
// small own file, as a client does; 2, the bytes as a base file whose skeleton is built,
// its digest list written and its elements copied. A damaged input is refused with an
// error, never a crash, a hang or an allocation beyond what the input holds.
#include <cstddef>
#include <cstdint>

#include "basefiles/SqueletteNetFichier.h"

using namespace orv;

namespace {

QByteArray Le32Flux(uint32_t AValeur) {
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i) o[i] = char((AValeur >> (8 * i)) & 0xFF);
    return o;
}

QByteArray ChaineFlux(const QByteArray& ATexte) {
    return Le32Flux(uint32_t(ATexte.size())) + ATexte;
}

// A base file of two data sections and two commands, as the client's own copy.
QByteArray FichierPropre() {
    QByteArray f = QByteArray::fromHex("48080101") + QByteArray(272, '\0');
    f += Le32Flux(2) + QByteArray(40, '\0');
    f += ChaineFlux("PARAM") + Le32Flux(0);
    for (const char* nom : {"ALPHA", "BETA"}) {
        const QByteArray contenu = ChaineFlux(QByteArray(40, nom[0]));
        f += ChaineFlux("DATA") + ChaineFlux(nom) + ChaineFlux("TTexte") +
             Le32Flux(uint32_t(contenu.size())) + contenu;
    }
    for (const char* commande : {"c1", "c22"}) f += ChaineFlux("CMD") + ChaineFlux(commande);
    return f;
}

struct TPropre {
    TPropre() : Brut(TEncoding::UTF8(), true, &Memoire, false) {
        Memoire.Charger(FichierPropre());
        Lecteur.reset(static_cast<TNetDatabaseFormatter*>(Creer<TSupFormatterOrvMonoFichier>(&Brut)));
        Ref<IDecoupeurDonneesBrutes> decoupeur(Creer<TDecoupeurDonneesBrutesStandard>(16));
        Squelette = Lecteur->ConstruireSquelette(decoupeur.get());
    }
    TMemoryStream Memoire;
    TBinaryFormatter Brut;
    Possede<TNetDatabaseFormatter> Lecteur;
    std::unique_ptr<TSqueletteNetFichier> Squelette;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray octets(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 3) {
            case 0: {
                uint32_t taille = 0;
                std::vector<TypeEmpreinteElementSquelette> empreintes;
                TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(octets, taille, empreintes);
                break;
            }
            case 1: {
                static TPropre propre;
                QByteArray image;
                TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(octets, propre.Lecteur.get(), image,
                                                                         *propre.Squelette);
                break;
            }
            default: {
                TMemoryStream m;
                m.Charger(octets);
                TBinaryFormatter brut(TEncoding::UTF8(), true, &m, false);
                Possede<TNetDatabaseFormatter> lecteur(
                    static_cast<TNetDatabaseFormatter*>(Creer<TSupFormatterOrvMonoFichier>(&brut)));
                Ref<IDecoupeurDonneesBrutes> decoupeur(Creer<TDecoupeurDonneesBrutesStandard>(64));
                std::unique_ptr<TSqueletteNetFichier> squelette =
                    lecteur->ConstruireSquelette(decoupeur.get());
                QByteArray liste;
                TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*squelette, liste);
                TMemoryStream copie;
                TBinaryFormatter cible(TEncoding::UTF8(), true, &copie, false);
                lecteur->EcrireElements(*squelette, &cible, 0, {QStringLiteral("ALPHA")});
                break;
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
